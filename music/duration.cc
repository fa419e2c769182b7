#include "duration.hh"

#include "international.hh"
#include "warn.hh"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace
{
// 2^|log| as far as 64 bits reach; no written value comes near the cap.
int64_t
power_of_two (int log)
{
  return int64_t (1) << std::min (std::abs (log), 62);
}

int
floor_log2 (uint64_t d)
{
  return std::bit_width (d) - 1;
}
} // namespace

Duration::Duration (Rational length, bool scale)
{
  if (!length.sign ())
    return;
  if (length.sign () < 0)
    {
      programming_error (_f ("intlog2 with negative argument: %lld",
                             (long long) length.num ()));
      return;
    }
  // No note value comes near it, and the dot search would never end.
  if (length.is_infinity ())
    {
      programming_error (_ ("infinite duration length"));
      return;
    }

  // The search runs in 64 bits (with 128-bit products), so lengths whose
  // parts need more than 31 bits come out right as well.
  uint64_t const p = length.num ();
  uint64_t const q = length.den ();
  int k = floor_log2 (q) - floor_log2 (p);
  bool const shorter
    = k >= 0 ? (unsigned __int128) p << k < (unsigned __int128) q : (p >> -k) < q;
  if (shorter)
    k++;

  // The dots are the 1 digits that directly follow the leading 1.
  Rational x = length * (k >= 0 ? Rational (power_of_two (k))
                                : Rational (1, power_of_two (k)));
  Rational y = Rational (2) * (x - Rational (1));
  int dots = 0;
  while (y >= Rational (1))
    {
      y = Rational (2) * (y - Rational (1));
      dots++;
    }

  if (k > 6)
    {
      duration_log_ = 6;
      factor_ = length / Rational (1, 64);
      return;
    }
  duration_log_ = k;
  dot_count_ = dots;
  if (scale)
    factor_ = length / get_length ();
}

Duration
Duration::compressed (Rational const &m) const
{
  Duration d (*this);
  d.factor_ *= m;
  return d;
}

Rational
Duration::get_length () const
{
  int64_t const base = power_of_two (duration_log_);
  Rational mom = duration_log_ >= 0 ? Rational (1, base) : Rational (base);
  Rational delta = mom;
  for (int d = dot_count_; d > 0; d--)
    {
      delta /= Rational (2);
      mom += delta;
    }
  return mom * factor_;
}

int
Duration::compare (Duration const &a, Duration const &b)
{
  return Rational::compare (a.get_length (), b.get_length ());
}

std::string
Duration::to_string () const
{
  std::string s = duration_log_ >= 0
                    ? std::to_string (power_of_two (duration_log_))
                    : "log = " + std::to_string (duration_log_);
  s.append (std::max (dot_count_, 0), '.');
  if (factor_ != Rational (1))
    s += "*" + factor_.to_string ();
  return s;
}
