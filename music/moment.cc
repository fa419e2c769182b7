/*
 * Implements comparison, in-place arithmetic and text for moments, treating the main and the grace
 * part separately. The binary operators in the header copy their left operand and call the
 * compound ones here. The specializations at the end let intervals have moments as their bounds.
 */
#include "moment.hh"

int
Moment::compare (Moment const &a, Moment const &b)
{
  // The grace part decides only between equal main parts: main 1/4 with grace -1/8 comes before
  // plain 1/4, yet after main 1/8 with whatever grace part.
  if (int c = Rational::compare (a.main_part_, b.main_part_))
    return c;
  return Rational::compare (a.grace_part_, b.grace_part_);
}

Moment &
Moment::operator+= (Moment const &m)
{
  main_part_ += m.main_part_;
  grace_part_ += m.grace_part_;
  return *this;
}

Moment &
Moment::operator-= (Moment const &m)
{
  main_part_ -= m.main_part_;
  grace_part_ -= m.grace_part_;
  return *this;
}

Moment &
Moment::operator*= (Rational const &r)
{
  // r must not refer to this moment's own main part, since this line would change it before the
  // next one reads it. The same goes for division and modulo.
  main_part_ *= r;
  grace_part_ *= r;
  return *this;
}

Moment &
Moment::operator/= (Rational const &r)
{
  main_part_ /= r;
  grace_part_ /= r;
  return *this;
}

Moment &
Moment::operator%= (Rational const &r)
{
  main_part_ %= r;
  grace_part_ %= r;
  return *this;
}

std::string
Moment::to_string () const
{
  std::string s = main_part_.to_string ();
  // A zero grace part is left out, so a moment without grace prints as a plain rational.
  if (grace_part_.sign ())
    s += "G" + grace_part_.to_string ();
  return s;
}

template <>
Moment
Interval_t<Moment>::infinity ()
{
  // Denominator 0 stands for infinity; the grace part keeps its default.
  return Moment (Rational (1, 0));
}

template <>
Moment
Interval_t<Moment>::center () const
{
  // Both parts are halved, so the center of 0 and 1 is 1/2.
  Moment m = at (LEFT) + at (RIGHT);
  return m /= Rational (2);
}

template <>
std::string
Interval_t<Moment>::T_to_string (Moment const &x)
{
  return x.to_string ();
}
