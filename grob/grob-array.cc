/*
 * Implements a growable vector of grob pointers in collected memory, and the grob array smob that
 * wraps it. Blocks are never freed by hand: a replaced one is left to the collector. Slots past
 * the size stay null, which the growing and shrinking code relies on. The filters all keep the
 * order of the entries and differ in whether they compact the array itself or refill it from
 * another.
 */
#include "grob-array.hh"

#include "grob.hh"
#include "warn.hh"

#include <cstring>
#include <stdexcept>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

Grob *
Grob_vector::at (size_type i) const
{
  if (i >= size_)
    throw std::out_of_range ("Grob_vector::at");
  return data_[i];
}

// Moves the entries to a block of exactly N slots, or to none for 0. N must not be below the size,
// since all size_ entries are copied and the size stays as it was.
void
Grob_vector::reallocate (size_type n)
{
  Grob **fresh = nullptr;
  if (n)
    {
      // Scanned and cleared: slots past the size hold nothing.
      fresh = static_cast<Grob **> (scm_gc_malloc (n * sizeof (Grob *),
                                                   "grob array"));
      if (size_)
        std::memcpy (fresh, data_, size_ * sizeof (Grob *));
    }
  // The old block is left to the collector: a view of it may still be on
  // the stack.
  data_ = fresh;
  capacity_ = n;
}

void
Grob_vector::grow (size_type at_least)
{
  // Doubling gives capacities 4, 8, 16 and so on, which keeps repeated appending cheap; a larger
  // AT_LEAST wins.
  reallocate (std::max<size_type> (at_least, capacity_ ? 2 * capacity_ : 4));
}

void
Grob_vector::assign (Grob *const *from, Grob *const *to)
{
  size_type const n = size_type (to - from);
  // A fresh block: FROM may lie in this vector's own.
  Grob **fresh = nullptr;
  if (n)
    {
      fresh = static_cast<Grob **> (scm_gc_malloc (n * sizeof (Grob *),
                                                   "grob array"));
      std::memcpy (fresh, from, n * sizeof (Grob *));
    }
  data_ = fresh;
  size_ = n;
  capacity_ = n;
}

void
Grob_vector::resize (size_type n)
{
  if (n > capacity_)
    reallocate (n);
  // Clearing the cut slots keeps dropped grobs from being held alive, and lets a later resize back
  // up find nulls there.
  if (n < size_)
    std::fill (data_ + n, data_ + size_, nullptr);
  // Growing: the slots are cleared already.
  size_ = n;
}

Grob_vector::iterator
Grob_vector::insert (const_iterator pos, Grob *g)
{
  // The index is taken first because push_back may move the entries to a new block, leaving POS in
  // the old one. Inserting x at 1 in a b c gives a b c x, then a x b c.
  size_type const at = size_type (pos - data_);
  push_back (g);
  std::rotate (data_ + at, data_ + size_ - 1, data_ + size_);
  return data_ + at;
}

char const *const Grob_array::type_p_name_ = "vo:grob-array?";

SCM
Grob_array::make_array ()
{
  return Grob_array ().smobbed_copy ();
}

int
Grob_array::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Grob_array", port);
  for (Grob *g : grobs_)
    {
      scm_display (g->self_cell (), port);
      scm_puts (" ", port);
    }
  scm_puts (">", port);
  return 1;
}

void
Grob_array::add (Grob *g)
{
  if (!g)
    {
      programming_error ("not adding a null grob to a grob array");
      return;
    }
  grobs_.push_back (g);
}

namespace
{
// One compaction pass: KEEP gives each entry's replacement or null.
template <class F>
void
compact (Grob_vector &v, F keep)
{
  // The write index j never passes i, so only entries already read are overwritten. Dropping b
  // from a b c d moves c to slot 1 and d to slot 2, and resize clears slot 3.
  std::size_t j = 0;
  for (std::size_t i = 0; i < v.size (); i++)
    if (Grob *g = keep (v[i]))
      v[j++] = g;
  v.resize (j);
  v.shrink_to_fit ();
}
} // namespace

void
Grob_array::filter (bool (*predicate) (Grob const *))
{
  compact (grobs_, [&] (Grob *g) { return predicate (g) ? g : nullptr; });
}

void
Grob_array::filter_map (Grob *(*function) (Grob *))
{
  compact (grobs_, function);
}

void
Grob_array::filter_map2 (Grob *(*function) (SCM, Grob *), SCM parameter)
{
  compact (grobs_, [&] (Grob *g) { return function (parameter, g); });
}

void
Grob_array::filter_map_assign (Grob_array const &source,
                               Grob *(*function) (Grob *))
{
  // Clearing the target first would wipe the source when they are the same array, so that case is
  // compacted in place.
  if (&source == this)
    return filter_map (function);
  grobs_.clear ();
  grobs_.reserve (source.grobs_.size ());
  for (Grob *g : source.grobs_)
    if (Grob *r = function (g))
      grobs_.push_back (r);
  grobs_.shrink_to_fit ();
}

void
Grob_array::filter_map_assign2 (Grob_array const &source,
                                Grob *(*function) (SCM, Grob *),
                                SCM parameter)
{
  if (&source == this)
    return filter_map2 (function, parameter);
  grobs_.clear ();
  grobs_.reserve (source.grobs_.size ());
  for (Grob *g : source.grobs_)
    if (Grob *r = function (parameter, g))
      grobs_.push_back (r);
  grobs_.shrink_to_fit ();
}

void
Grob_array::remove_duplicates ()
{
  // The resize cuts off the stale entries that the call leaves behind the kept ones.
  grobs_.resize (keep_first_occurrences (grobs_.data (), grobs_.size ()));
}

// Moves the first copy of each grob to the front, in the old order, and returns how many there
// are. For b a b c a the positions 2 and 4 are dropped, giving b a c and 3; slots from 3 on keep
// old values.
std::size_t
keep_first_occurrences (Grob **data, std::size_t n)
{
  if (n < 2)
    return n;
  // Sorted by address, then by position: a run of one grob starts with the
  // copy that stays.  Addresses only decide equality, never the order.
  std::vector<std::pair<Grob *, std::size_t>> sorted (n);
  for (std::size_t i = 0; i < n; i++)
    sorted[i] = {data[i], i};
  // std::less orders unrelated pointers consistently, which a plain < does not promise.
  std::less<Grob *> const before;
  std::sort (sorted.begin (), sorted.end (),
             [&] (auto const &a, auto const &b) {
               return a.first == b.first ? a.second < b.second
                                         : before (a.first, b.first);
             });
  // Filled at the first duplicate only, so empty means there is nothing to move.
  std::vector<bool> drop;
  for (std::size_t k = 1; k < n; k++)
    if (sorted[k].first == sorted[k - 1].first)
      {
        if (drop.empty ())
          drop.assign (n, false);
        drop[sorted[k].second] = true;
      }
  if (drop.empty ())
    return n;
  std::size_t j = 0;
  for (std::size_t i = 0; i < n; i++)
    if (!drop[i])
      data[j++] = data[i];
  return j;
}

SCM
grob_list_to_grob_array (SCM list)
{
  SCM array = Grob_array::make_array ();
  Grob_array *ga = unsmob<Grob_array> (array);
  vo_for_each (list, [&] (SCM x) {
    if (Grob *g = unsmob<Grob> (x))
      ga->add (g);
    else
      programming_error ("not a grob, left out of a grob array: "
                         + vo_scm_write_string (x));
  });
  return array;
}

SCM
grob_array_to_list (Grob_array *array)
{
  SCM list = SCM_EOL;
  Grob_vector const &v = array->array ();
  // Walking from the back lets each cons go in front and still gives array order. The test comes
  // before the decrement, so the unsigned index ends cleanly at 0 and an empty array gives '().
  for (std::size_t i = v.size (); i--;)
    list = scm_cons (v[i]->self_cell (), list);
  return list;
}
