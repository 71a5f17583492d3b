/*
 * Turns an object into one line of text, with the form chosen at compile time from what its type
 * offers. ToString unwraps pointers and optionals, adds a prefix to anything but lists and tuples,
 * and hands over to Dump, which calls itself for list items, tuple parts and record fields. The
 * recursion ends only where the data does, so objects that reach themselves through their fields
 * must not be dumped.
 */
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/log/Log.h"

// One-line text dumps of objects for diagnostic lines. A record joins in by a member
//   template <class Out> void PrintFields(Out& out) const { out("x", x); out("y", y); }
// and dumps as {x:1,y:2}. Lists dump as [a,b], maps as {k=v}, byte lists as upper-case hex,
// strings and numbers as their text, absent objects as null.
namespace engine {
class Node;
}

class PrintClass {
 public:
  template <class T>
  static void Log(const T& obj) {
    engine::Log::Info(ToString(obj));
  }
  template <class T>
  static void Error(const T& obj) {
    engine::Log::Error(ToString(obj));
  }

  // The names of the node's ancestors from the root down, each followed by "/", then its own.
  static std::string GetObjectFullPath(const engine::Node* reference);

  // "{null}" for an absent object; else the last dot-separated part of the object's own text (a
  // record's own text is its type's name) and ":" before the dump, the prefix left out for lists
  // and maps.
  template <class T>
  static std::string ToString(const T& obj) {
    if constexpr (std::is_null_pointer_v<T>) {
      return "{null}";
    } else if constexpr (Nullable<T>) {
      if (!obj)
        return "{null}";
      return ToString(*obj);
    } else {
      std::string out;
      if constexpr (!ListLike<T> && !TupleLike<T>) {
        // The prefix is cut from the object's own text, so the string "a.b" gives "b:a.b" and the
        // number 5 gives "5:5".
        out += LastDotPart(OwnText(obj));
        out += ':';
      }
      Dump(out, obj);
      return out;
    }
  }

 private:
  // Writes "name:dump" pairs joined by ",".
  class FieldsOut {
   public:
    explicit FieldsOut(std::string& out) : out_(out) {}
    template <class V>
    void operator()(std::string_view name, const V& value) {
      // The comma goes before each field but the first, so a record may write any number of
      // fields, even none.
      if (!first_)
        out_ += ',';
      first_ = false;
      out_ += name;
      out_ += ':';
      Dump(out_, value);
    }

   private:
    std::string& out_;
    bool first_ = true;
  };

  // Covers std::string, string views and character pointers and arrays. The traits below exclude
  // these types so that text is not taken for a pointer or a list of characters.
  template <class T>
  static constexpr bool StringLike = std::is_convertible_v<const T&, std::string_view>;
  // Raw pointers, and types that can be tested and dereferenced, such as std::optional and the
  // smart pointers.
  template <class T>
  static constexpr bool Nullable = !StringLike<T> && (std::is_pointer_v<T> || requires(const T& t) {
    static_cast<bool>(t);
    *t;
    requires !std::is_arithmetic_v<T>;
  });
  template <class T>
  static constexpr bool ListLike = !StringLike<T> && requires(const T& t) {
    std::begin(t);
    std::end(t);
  };
  template <class T>
  static constexpr bool MapLike = ListLike<T>&& requires {
    typename T::key_type;
    typename T::mapped_type;
  };
  // std::array has a tuple_size as well; leaving out list-like types makes it dump as a list.
  template <class T>
  static constexpr bool TupleLike = requires {
    std::tuple_size<T>::value;
  }
  &&!ListLike<T>;
  // PrintFields has to be const and callable with FieldsOut. Otherwise the type is not seen as a
  // record and falls through to its stream output or to "{}".
  template <class T>
  static constexpr bool Record = requires(const T& t, FieldsOut& out) {
    t.PrintFields(out);
  };
  template <class T>
  static constexpr bool Streamable = requires(std::ostream& os, const T& t) {
    os << t;
  };

  static std::string LastDotPart(std::string_view text);
  static std::string TypeName(const std::type_info& type);
  static void DumpBytes(std::string& out, const unsigned char* bytes, size_t count);

  template <class T>
  static std::string OwnText(const T& obj) {
    // These types have no short text of their own, so the type's name stands in. A scoped enum
    // without stream output is one of them: UIType::ConfirmPanel gives "UIType:7".
    if constexpr (Record<T> || !Streamable<T> || ListLike<T>) {
      return TypeName(typeid(T));
    } else {
      std::string text;
      Dump(text, obj);
      return text;
    }
  }

  // The first matching branch wins, so their order matters: bool and char come before the general
  // number case, and a record that can also be iterated dumps as a list.
  template <class T>
  static void Dump(std::string& out, const T& value) {
    if constexpr (std::is_null_pointer_v<T>) {
      out += "null";
    } else if constexpr (StringLike<T>) {
      if constexpr (std::is_pointer_v<T>) {
        // A string view must not be built from a null character pointer.
        if (value == nullptr) {
          out += "null";
          return;
        }
      }
      out += std::string_view(value);
    } else if constexpr (std::is_same_v<T, bool>) {
      out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
      out += value;
    } else if constexpr (std::is_arithmetic_v<T>) {
      // to_chars ignores the locale and writes the shortest text that reads back as the same
      // value. uint8_t comes here too, so 65 prints as 65 and not as a letter.
      char text[64];
      const auto written = std::to_chars(text, text + sizeof(text), value);
      out.append(text, written.ptr);
    } else if constexpr (std::is_enum_v<T>) {
      Dump(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Nullable<T>) {
      // Inside a dump an absent value is plain "null"; the braces of "{null}" appear only when
      // ToString itself is given one.
      if (!value) {
        out += "null";
      } else {
        Dump(out, *value);
      }
    } else if constexpr (ListLike<T>) {
      DumpList(out, value);
    } else if constexpr (TupleLike<T>) {
      // Several arguments to Print::LogClass arrive as a tuple of references: 1 and "a" print as
      // [1,a].
      out += '[';
      std::apply(
          [&out](const auto&... item) {
            bool first = true;
            ((out += first ? "" : ",", first = false, Dump(out, item)), ...);
          },
          value);
      out += ']';
    } else if constexpr (Record<T>) {
      out += '{';
      FieldsOut fields(out);
      value.PrintFields(fields);
      out += '}';
    } else if constexpr (Streamable<T>) {
      std::ostringstream text;
      text << value;
      out += text.str();
    } else {
      // A type that offers none of these forms still compiles and prints as an empty record.
      out += "{}";
    }
  }

  template <class T>
  static void DumpList(std::string& out, const T& list) {
    using Item = std::decay_t<decltype(*std::begin(list))>;
    // Bytes run together without brackets or commas: 1 and 255 give "01FF", and an empty list
    // gives no text.
    if constexpr (std::is_same_v<Item, uint8_t> || std::is_same_v<Item, std::byte>) {
      for (const auto& byte : list) {
        const auto value = static_cast<unsigned char>(byte);
        DumpBytes(out, &value, 1);
      }
    } else if constexpr (MapLike<T>) {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : list) {
        if (!first)
          out += ',';
        first = false;
        // A key whose value is a list is put in brackets: "k" with 1 and 2 gives {[k]=[1,2]},
        // while "k" with 1 gives {k=1}.
        if constexpr (ListLike<std::decay_t<decltype(item)>>) {
          out += '[';
          Dump(out, key);
          out += ']';
        } else {
          Dump(out, key);
        }
        out += '=';
        Dump(out, item);
      }
      out += '}';
    } else {
      out += '[';
      bool first = true;
      for (const auto& item : list) {
        if (!first)
          out += ',';
        first = false;
        Dump(out, item);
      }
      out += ']';
    }
  }
};
