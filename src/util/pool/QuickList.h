#pragma once

#include <algorithm>
#include <cassert>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A growable array with direct access to its buffer. The buffer's length is the capacity; the
// first Count() slots are in use. Growth: 32 without a buffer, otherwise the larger of twice the
// capacity and 32. Main thread only.
template <class T>
class QuickList {
 public:
  QuickList() : QuickList(8) {}
  explicit QuickList(int capacity) : m_buffer(static_cast<std::size_t>(std::max(capacity, 0))) {}

  void Add(const T& item) {
    if (m_size == Capacity())
      AllocateMore();
    m_buffer[Slot(m_size++)] = item;
  }

  void AddWithHead(const T& item) {
    if (m_size == Capacity())
      AllocateMore();
    std::move_backward(m_buffer.begin(), m_buffer.begin() + m_size, m_buffer.begin() + m_size + 1);
    m_buffer[0] = item;
    ++m_size;
  }

  // Removes the first element equal to `item`; nothing when there is none.
  void Remove(const T& item) {
    const auto used = m_buffer.begin() + m_size;
    const auto found = std::find(m_buffer.begin(), used, item);
    if (found != used)
      RemoveAt(static_cast<int>(found - m_buffer.begin()));
  }

  // Nothing when `index` is not a position in use.
  void RemoveAt(int index) {
    if (index < 0 || index >= m_size)
      return;
    std::move(m_buffer.begin() + index + 1, m_buffer.begin() + m_size, m_buffer.begin() + index);
    --m_size;
  }

  // The last element, its slot reset; nothing when empty.
  std::optional<T> Pop() {
    if (m_size == 0)
      return std::nullopt;
    --m_size;
    return std::exchange(m_buffer[Slot(m_size)], T{});
  }

  // Size 0; the buffer and its contents stay.
  void Clear() { m_size = 0; }

  // Size 0 and no buffer.
  void Release() {
    m_size = 0;
    m_buffer = {};
  }

  // Shrinks the buffer to exactly the elements and returns it (not a copy): writes through the
  // indexer show in it until the list grows. Empty when there are no elements.
  std::span<T> ToArray() {
    Trim();
    return std::span<T>(m_buffer);
  }

  int Count() const { return m_size; }
  int Capacity() const { return static_cast<int>(m_buffer.size()); }

  // Direct buffer access; `i` must be below Capacity() (it is not checked against Count()).
  T& operator[](int i) { return m_buffer[Slot(i)]; }
  const T& operator[](int i) const { return m_buffer[Slot(i)]; }

 private:
  std::size_t Slot(int i) const {
    assert(i >= 0 && i < Capacity());
    return static_cast<std::size_t>(i);
  }

  void AllocateMore() {
    const int capacity = m_buffer.empty() ? 32 : std::max(2 * Capacity(), 32);
    std::vector<T> grown(static_cast<std::size_t>(capacity));
    std::move(m_buffer.begin(), m_buffer.begin() + m_size, grown.begin());
    m_buffer = std::move(grown);
  }

  void Trim() {
    if (m_size == Capacity())
      return;
    std::vector<T> trimmed(std::make_move_iterator(m_buffer.begin()),
                           std::make_move_iterator(m_buffer.begin() + m_size));
    m_buffer = std::move(trimmed);
  }

  std::vector<T> m_buffer;
  int m_size = 0;
};
