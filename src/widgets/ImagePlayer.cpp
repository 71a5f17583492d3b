/*
 * Counts frame time in Update and moves to the next sprite once a period has passed. OnCreate must
 * first find the Image and set the last index.
 */
#include "widgets/ImagePlayer.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "widgets/FrameRequest.h"

void ImagePlayer::OnCreate() {
  m_curSprite = GetNode().GetComponent<engine::Image>();
  if (!m_curSprite || SpritList.empty()) {
    engine::Log::Error("ImagePlayer on " + GetNode().Name() +
                       (m_curSprite ? ": no sprites to play" : ": no Image to play on"));
    return;
  }
  // The last index, fixed here: four sprites give 3.
  m_MaxFrame = static_cast<int>(SpritList.size()) - 1;
  Show();
  isPlay = autoPlay;
}

void ImagePlayer::Update() {
  if (!isPlay || !m_curSprite || SpritList.empty() || FPS <= 0.0f)
    return;
  m_time += engine::Time::DeltaTime();
  // At 5 FPS the period is 0.2 s, so with 0.15 s gathered the next frame is requested in 0.05 s.
  if (m_time <= 1.0f / FPS) {
    RequestFrameIn(1.0f / FPS - m_time);
    return;
  }
  // Time past the frame period is dropped, so a stall does not skip frames.
  m_time = 0;
  if (++m_curIndex > m_MaxFrame) {
    m_curIndex = 0;
    if (!isLoop)
      isPlay = false;
  }
  Show();
  if (isPlay)
    RequestFrameIn(1.0f / FPS);
}

void ImagePlayer::Show() {
  if (m_curIndex >= 0 && m_curIndex < static_cast<int>(SpritList.size()))
    m_curSprite->SetSprite(SpritList[static_cast<size_t>(m_curIndex)]);
}
