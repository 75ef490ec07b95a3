#pragma once
// A list of live components that the renderer or the interface walks every frame. Adding and removing
// are O(1) (the last entry takes the removed one's place) and allocate nothing once the list has grown
// to its working size, so showing and hiding pooled objects costs no allocation and no rebuild.
// Each listed component carries a ListSlot, which copies of the component do not inherit.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::render {

struct ListSlot {
  int index = -1;               // position in the list, -1 when not listed
  std::uint64_t sequence = 0;   // when it was listed, for a stable order among equals

  ListSlot() = default;
  ListSlot(const ListSlot&) {}  // a copy is not listed
  ListSlot& operator=(const ListSlot&) { return *this; }
};

template <class T>
class SlotList {
 public:
  explicit SlotList(std::size_t capacity = 0) { items.reserve(capacity); }

  // Lists `item` unless it is listed already; `slot` is the item's own ListSlot.
  void Add(T* item, ListSlot& slot) {
    if (Contains(item, slot)) return;
    slot.index = static_cast<int>(items.size());
    slot.sequence = ++nextSequence;
    items.push_back(item);
    slots.push_back(&slot);
  }

  // Unlists `item`; nothing happens when it is not listed.
  void Remove(T* item, ListSlot& slot) {
    if (!Contains(item, slot)) return;
    const std::size_t at = static_cast<std::size_t>(slot.index);
    items[at] = items.back();
    slots[at] = slots.back();
    slots[at]->index = static_cast<int>(at);
    items.pop_back();
    slots.pop_back();
    slot.index = -1;
  }

  bool Contains(const T* item, const ListSlot& slot) const {
    return slot.index >= 0 && static_cast<std::size_t>(slot.index) < items.size() && items[slot.index] == item;
  }

  void Clear() {
    for (ListSlot* s : slots) s->index = -1;
    items.clear();
    slots.clear();
  }

  const std::vector<T*>& Items() const { return items; }
  std::size_t Size() const { return items.size(); }

 private:
  std::vector<T*> items;         // the listed components
  std::vector<ListSlot*> slots;  // their slots, in the same order
  std::uint64_t nextSequence = 0;
};

}  // namespace platform::render
