/*
 * Implements the queue operations over a vector of packed entries. ADD, GET and PUT move a record
 * between the buffer and entries_ by packing or unpacking it through the layout. Each operation
 * that succeeds updates pointer_ and has_current_ as it needs, and clears the thread's error;
 * changes to the entries also move the change counter. sorted_by_ holds the key the entries are
 * known to be ordered by. SORT and the first keyed ADD set it, and each ADD or PUT checks the
 * touched entry against its neighbours and drops the key when the entry breaks the order. GetByKey
 * searches by halving only when its key begins sorted_by_; otherwise it scans from the first
 * entry.
 */
#include "platform/core/queue.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <string>
#include <utility>

#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"

namespace platform {
namespace {

// Equal only when both keys have the same length and each pair of parts names the same field in
// the same direction, so two empty keys are equal.
bool SameKey(const QueueKey& a, const QueueKey& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const KeyPart& x, const KeyPart& y) {
    return x.field == y.field && x.descending == y.descending;
  });
}

}  // namespace

void QueueBase::SetText(size_t n, std::string_view text) {
  // An out-of-range field number is ignored without posting an error.
  if (n >= 1 && n <= FieldCount()) SetFieldText(layout_.field(n), buffer_address(), text);
}

std::string QueueBase::EntryText(size_t pos, size_t n) const {
  assert(pos >= 1 && pos <= Records());
  return n >= 1 && n <= FieldCount() ? packed_entry(pos).Text(layout_, n) : std::string();
}

double QueueBase::EntryNumber(size_t pos, size_t n) const {
  assert(pos >= 1 && pos <= Records());
  return n >= 1 && n <= FieldCount() ? packed_entry(pos).Number(layout_, n) : 0;
}

void QueueBase::Free() {
  // shrink_to_fit gives back the entries' storage, not just their count.
  entries_.clear();
  entries_.shrink_to_fit();
  pointer_ = 0;
  has_current_ = false;
  sorted_by_.clear();
  Touch();
  ClearError();
}

void QueueBase::Add() { AddAt(Records() + 1); }

void QueueBase::AddAt(size_t pos) {
  // Out-of-range positions are clamped rather than rejected: with 3 entries, AddAt(0) adds at 1
  // and AddAt(99) adds at 4.
  if (pos == 0) pos = 1;
  if (pos > Records() + 1) pos = Records() + 1;
  entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(pos - 1), PackBuffer());
  Added(pos);
}

void QueueBase::AddRow() {
  // The row comes from row_, not from PackBuffer, which is why the buffer is neither read nor
  // changed.
  entries_.push_back(row_.Finish());
  Added(Records());
}

void QueueBase::Added(size_t pos) {
  pointer_ = pos;
  has_current_ = true;
  // Only the new entry's neighbours need checking, because the entries around it were already in
  // order before it was inserted.
  KeepOrderAround(pos);
  Touch();
  ClearError();
}

// REQUIRES 1 <= pos <= Records(). Equal neighbours count as in order, because only a comparison
// greater than 0 fails.
bool QueueBase::InOrderAt(size_t pos) const {
  const PackedRecord& e = entries_[pos - 1];
  if (pos > 1 && Compare(entries_[pos - 2], e, sorted_by_) > 0) return false;
  if (pos < Records() && Compare(e, entries_[pos], sorted_by_) > 0) return false;
  return true;
}

void QueueBase::KeepOrderAround(size_t pos) {
  if (!sorted_by_.empty() && !InOrderAt(pos)) sorted_by_.clear();
}

void QueueBase::AddByKey(const QueueKey& key) {
  // Upper bound: after every entry whose key is not greater than the buffer's.
  PackedRecord added = PackBuffer();
  size_t lo = 0, hi = Records();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    // Using <= moves past equal keys. With entries a,m,m and an m in the buffer, lo ends at 3, so
    // the new m goes last among the m's.
    if (Compare(entries_[mid], added, key) <= 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // An empty queue is in every order, so the first entry added by a key puts the queue in
  // that key's order; from then on keyed lookups by it stay logarithmic.
  if (entries_.empty()) sorted_by_ = key;
  entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(lo), std::move(added));
  pointer_ = lo + 1;
  has_current_ = true;
  // Under the same key, the halving position already keeps the order. Under any other key, the
  // insert may break it; if no order is known, KeepOrderAround does nothing.
  if (!SameKey(key, sorted_by_)) KeepOrderAround(pointer_);
  Touch();
  ClearError();
}

bool QueueBase::Get(size_t pos) {
  if (pos < 1 || pos > Records()) {
    PostError(kEntryNotFound);
    return false;
  }
  packed_entry(pos).Unpack(layout_, buffer_address());
  pointer_ = pos;
  has_current_ = true;
  ClearError();
  return true;
}

bool QueueBase::GetByKey(const QueueKey& key) {
  const PackedRecord wanted = PackBuffer();
  size_t found = 0;
  // A queue sorted by NAME,-N is also in NAME order, so any key that begins sorted_by_ allows
  // halving. An empty key falls to the scan, where every entry compares equal and entry 1 is
  // found.
  if (!key.empty() && sorted_by_.size() >= key.size() &&
      SameKey(key, QueueKey(sorted_by_.begin(), sorted_by_.begin() + key.size()))) {
    // Sorted by this key: the first match by binary search.
    size_t lo = 0, hi = Records();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      // Using < 0 stops at the first entry not below the wanted one, so among duplicates the
      // search lands on the first.
      if (Compare(entries_[mid], wanted, key) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // The entry at lo may still sort after the wanted one, so equality is checked before it counts
    // as found.
    if (lo < Records() && Compare(entries_[lo], wanted, key) == 0) found = lo + 1;
  } else {
    for (size_t i = 0; i < Records(); ++i) {
      if (Compare(entries_[i], wanted, key) == 0) {
        found = i + 1;
        break;
      }
    }
  }
  if (found == 0) {
    PostError(kEntryNotFound);
    return false;
  }
  packed_entry(found).Unpack(layout_, buffer_address());
  pointer_ = found;
  has_current_ = true;
  ClearError();
  return true;
}

bool QueueBase::Put() {
  // has_current_ is false after a DELETE, so PUT fails there even though pointer_ is still in
  // range.
  if (!has_current_ || pointer_ < 1 || pointer_ > Records()) {
    PostError(kEntryNotFound);
    return false;
  }
  entries_[pointer_ - 1] = PackBuffer();
  // The overwritten entry may now stand out of sorted_by_'s order.
  KeepOrderAround(pointer_);
  Touch();
  ClearError();
  return true;
}

bool QueueBase::Delete() {
  if (!has_current_ || pointer_ < 1 || pointer_ > Records()) {
    PostError(kEntryNotFound);
    return false;
  }
  // Removing an entry leaves the rest in their order, so sorted_by_ is kept.
  entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(pointer_ - 1));
  // The runtime leaves POINTER on the position; the next entry now stands there, unread.
  if (pointer_ > Records()) pointer_ = Records();
  has_current_ = false;
  Touch();
  ClearError();
  return true;
}

void QueueBase::Sort(const QueueKey& key) {
  // The sort is stable, so entries with equal keys keep their previous relative order.
  std::stable_sort(
      entries_.begin(), entries_.end(),
      [&](const PackedRecord& a, const PackedRecord& b) { return Compare(a, b, key) < 0; });
  sorted_by_ = key;
  Touch();
  ClearError();
}

QueueKey QueueBase::KeyFromNames(std::string_view names) const {
  QueueKey key;
  while (!names.empty()) {
    const size_t comma = names.find(',');
    std::string_view part = names.substr(0, comma);
    // The last part runs to the end of the string; names then becomes empty, which ends the loop.
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    bool descending = false;
    // A leading '-' makes the part descending, while '+' or no sign makes it ascending. For
    // example, "-ROW:N" gives {N, descending}, and Find drops the "ROW:" prefix.
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
      descending = part.front() == '-';
      part.remove_prefix(1);
    }
    // Names that Find does not know are skipped. If no name is known, the key is empty, and
    // sorting by it leaves the order unchanged.
    if (const size_t n = layout_.Find(part); n != 0) key.push_back({n, descending});
  }
  return key;
}

void QueueBase::Sort(std::string_view names) { Sort(KeyFromNames(names)); }

void QueueBase::Sort(size_t n,
                     const std::function<int(std::string_view, std::string_view)>& compare) {
  std::vector<std::string> texts;
  texts.reserve(Records());
  // Each text is read once up front, so compare works on strings instead of unpacking an entry for
  // every comparison.
  for (size_t pos = 1; pos <= Records(); ++pos) texts.push_back(EntryText(pos, n));
  std::vector<size_t> order(Records());
  // Indices are sorted instead of entries, and the entries are then moved into the new order; each
  // index appears once, so each entry moves once.
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return compare(texts[a], texts[b]) < 0; });
  std::vector<PackedRecord> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(std::move(entries_[i]));
  entries_ = std::move(sorted);
  sorted_by_.clear();  // no key gives this order
  Touch();
  ClearError();
}

int QueueBase::Compare(const PackedRecord& a, const PackedRecord& b, const QueueKey& key) const {
  for (const KeyPart& part : key) {
    const int c = PackedRecord::CompareField(layout_, part.field, a, b);
    // The first key part whose field differs decides the result, and a descending part negates it.
    if (c != 0) return part.descending ? -c : c;
  }
  return 0;
}

}  // namespace platform
