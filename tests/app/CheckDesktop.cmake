# Installs the "desktop" component of the build into a scratch prefix, checks that the menu
# entry, every icon size and the metadata are there, and validates them with the desktop's own
# validators (desktop-file-validate, appstreamcli; scripts/install-deps installs both).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component desktop
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install of the desktop component failed")
endif()

set(entry ${PREFIX}/share/applications/${APP_ID}.desktop)
set(metainfo ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
foreach(file ${entry} ${metainfo} ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "not installed: ${png}")
  endif()
  # The width and height of the PNG's header chunk, big-endian at bytes 16 and 20.
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 w)
  string(SUBSTRING ${header} 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    message(FATAL_ERROR "${png} is ${w} x ${h}, not ${size} x ${size}")
  endif()
endforeach()

file(STRINGS ${entry} lines)
foreach(wanted "Exec=quorvix" "Icon=${APP_ID}")
  list(FIND lines ${wanted} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} has no line ${wanted}")
  endif()
endforeach()

foreach(check "desktop-file-validate;${entry}" "appstreamcli;validate;--no-net;${metainfo}")
  execute_process(COMMAND ${check} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # desktop-file-validate prints nothing for a clean file; appstreamcli only its verdict (its
  # pedantic notes are counted, not shown: an upper-case letter in the id is one).
  if(failed OR (out AND NOT out MATCHES "^[ \n]*(✔ )?Validation was successful"))
    message(FATAL_ERROR "${check}:\n${out}")
  endif()
endforeach()
