#ifndef GROB_VECTOR_HH
#define GROB_VECTOR_HH

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

class Grob;

// Grob pointers in memory that the collector scans, with the part of the
// std::vector interface that grob arrays use.  A grob's object starts its
// collector block and holds the grob's cell, so the pointers keep the
// grobs alive without a mark hook; the vector itself is trivially
// destructible (its memory is the collector's), so an array owning one
// needs no free hook.
class Grob_vector
{
public:
  using value_type = Grob *;
  using size_type = std::size_t;
  using iterator = Grob **;
  using const_iterator = Grob *const *;
  using reference = Grob *&;
  using const_reference = Grob *const &;

  Grob_vector () = default;
  Grob_vector (Grob_vector const &other) { assign (other.begin (), other.end ()); }
  Grob_vector &operator= (Grob_vector const &other)
  {
    if (&other != this)
      assign (other.begin (), other.end ());
    return *this;
  }
  Grob_vector &operator= (std::vector<Grob *> const &v)
  {
    assign (v.data (), v.data () + v.size ());
    return *this;
  }
  operator std::vector<Grob *> () const { return {begin (), end ()}; }
  operator std::span<Grob *const> () const { return {data_, size_}; }

  iterator begin () { return data_; }
  iterator end () { return data_ + size_; }
  const_iterator begin () const { return data_; }
  const_iterator end () const { return data_ + size_; }
  Grob **data () { return data_; }
  Grob *const *data () const { return data_; }
  size_type size () const { return size_; }
  size_type capacity () const { return capacity_; }
  bool empty () const { return !size_; }
  Grob *&operator[] (size_type i) { return data_[i]; }
  Grob *operator[] (size_type i) const { return data_[i]; }
  // Throws std::out_of_range past the end, as std::vector does.
  Grob *at (size_type i) const;
  Grob *front () const { return data_[0]; }
  Grob *back () const { return data_[size_ - 1]; }

  void push_back (Grob *g)
  {
    if (size_ == capacity_)
      grow (size_ + 1);
    data_[size_++] = g;
  }
  void pop_back () { data_[--size_] = nullptr; }
  iterator insert (const_iterator pos, Grob *g);
  void reserve (size_type n)
  {
    if (n > capacity_)
      reallocate (n);
  }
  // Shrinking clears the dropped slots, so that they hold nothing alive.
  void resize (size_type n);
  void clear () { resize (0); }
  void shrink_to_fit ()
  {
    if (capacity_ > size_)
      reallocate (size_);
  }

  friend bool operator== (Grob_vector const &a, Grob_vector const &b)
  {
    return a.size () == b.size () && std::equal (a.begin (), a.end (), b.begin ());
  }
  friend bool operator== (Grob_vector const &a, std::vector<Grob *> const &b)
  {
    return a.size () == b.size () && std::equal (a.begin (), a.end (), b.begin ());
  }

private:
  void assign (Grob *const *from, Grob *const *to);
  void grow (size_type at_least);
  void reallocate (size_type n);

  Grob **data_ = nullptr;
  size_type size_ = 0;
  size_type capacity_ = 0;
};

#endif // GROB_VECTOR_HH
