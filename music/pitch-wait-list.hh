#ifndef PITCH_WAIT_LIST_HH
#define PITCH_WAIT_LIST_HH

#include "moment.hh"
#include "pitch.hh"
#include "rational.hh"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// Entries waiting for a partner of the same pitch, oldest first, found
// by exact pitch, by tone pitch and by end moment without a walk over
// all of them: with waiting allowed over rests many may pile up.
template <class T>
class Pitch_wait_list
{
  struct Pitch_less
  {
    bool operator() (Pitch const &a, Pitch const &b) const
    {
      return Pitch::compare (a, b) < 0;
    }
  };
  struct Slot
  {
    T value;
    bool has_pitch;
    Pitch pitch;
    Moment end;
  };

  std::map<std::uint64_t, Slot> entries_;
  std::map<Pitch, std::set<std::uint64_t>, Pitch_less> by_pitch_;
  std::map<Rational, std::set<std::uint64_t>> by_tone_;
  // Entries without a pitch match each other only.
  std::set<std::uint64_t> no_pitch_;
  std::map<Moment, std::set<std::uint64_t>> by_end_;
  std::uint64_t next_ = 0;

public:
  using Key = std::uint64_t;

  bool empty () const { return entries_.empty (); }
  std::size_t size () const { return entries_.size (); }

  Key add (T const &value, Pitch const *pitch, Moment const &end)
  {
    Key const k = next_++;
    Slot s {value, pitch != nullptr, pitch ? *pitch : Pitch (), end};
    entries_.emplace (k, s);
    if (pitch)
      {
        by_pitch_[*pitch].insert (k);
        by_tone_[pitch->tone_pitch ()].insert (k);
      }
    else
      no_pitch_.insert (k);
    by_end_[end].insert (k);
    return k;
  }

  T &get (Key k) { return entries_.at (k).value; }

  void remove (Key k)
  {
    auto const it = entries_.find (k);
    if (it == entries_.end ())
      return;
    Slot const &s = it->second;
    if (s.has_pitch)
      {
        erase_from (by_pitch_, s.pitch, k);
        erase_from (by_tone_, s.pitch.tone_pitch (), k);
      }
    else
      no_pitch_.erase (k);
    erase_from (by_end_, s.end, k);
    entries_.erase (it);
  }

  // The candidates of equal pitch (EXACT) or equal tone pitch, oldest
  // first.
  std::vector<Key> candidates (Pitch const *pitch, bool exact) const
  {
    std::vector<Key> out;
    if (!pitch)
      {
        if (exact)
          out.assign (no_pitch_.begin (), no_pitch_.end ());
        return out;
      }
    if (exact)
      {
        auto const it = by_pitch_.find (*pitch);
        if (it != by_pitch_.end ())
          out.assign (it->second.begin (), it->second.end ());
      }
    else
      {
        auto const it = by_tone_.find (pitch->tone_pitch ());
        if (it != by_tone_.end ())
          out.assign (it->second.begin (), it->second.end ());
      }
    return out;
  }

  // Entries ending at END.
  std::vector<Key> ending_at (Moment const &end) const
  {
    std::vector<Key> out;
    auto const it = by_end_.find (end);
    if (it != by_end_.end ())
      out.assign (it->second.begin (), it->second.end ());
    return out;
  }

  // Entries ending before END, or at it too with INCLUSIVE; oldest first.
  std::vector<Key> ending_before (Moment const &end, bool inclusive) const
  {
    std::set<Key> keys;
    for (auto it = by_end_.begin ();
         it != by_end_.end () && (it->first < end || (inclusive && !(end < it->first)));
         ++it)
      keys.insert (it->second.begin (), it->second.end ());
    return std::vector<Key> (keys.begin (), keys.end ());
  }

  // Every key, oldest first.
  std::vector<Key> keys () const
  {
    std::vector<Key> out;
    out.reserve (entries_.size ());
    for (auto const &e : entries_)
      out.push_back (e.first);
    return out;
  }

  void clear ()
  {
    entries_.clear ();
    by_pitch_.clear ();
    by_tone_.clear ();
    no_pitch_.clear ();
    by_end_.clear ();
  }

private:
  template <class M, class K>
  static void erase_from (M &m, K const &key, Key k)
  {
    auto const it = m.find (key);
    if (it == m.end ())
      return;
    it->second.erase (k);
    if (it->second.empty ())
      m.erase (it);
  }
};

#endif // PITCH_WAIT_LIST_HH
