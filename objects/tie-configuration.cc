/*
 * Holds the geometry and the score keeping of tie placements. A Tie_configuration turns its
 * position, offset and tip coordinates into a Bezier curve and collects its own penalties; a
 * Ties_configuration adds up the penalties for a chord. Beside each total runs a text card that
 * names the penalties.
 */
#include "tie-configuration.hh"

#include "tie-details.hh"
#include "warn.hh"

#include <cmath>
#include <string>

namespace
{
std::string
score_entry (std::string const &name, double amount)
{
  char buf[64];
  snprintf (buf, sizeof buf, "=%.2f ", amount);
  return name + buf;
}
} // namespace

// A penalty of 0 leaves no trace on the card; one of 1.5 named "minlength" adds "minlength=1.50 ".
void
Tie_configuration::add_score (double amount, std::string const &name)
{
  score_ += amount;
  if (amount != 0.0)
    score_card_ += score_entry (name, amount);
}

Bezier
Tie_configuration::get_untransformed_bezier (Tie_details const &details) const
{
  double l = attachment_x_.length ();
  if (!std::isfinite (l))
    {
      programming_error ("Inf or NaN encountered");
      l = 1.0;
    }
  return slur_shape (l, details.height_limit_, details.ratio_);
}

// The plain shape bulges upwards, so scaling Y by dir_ turns it over for DOWN. Position 3 with a
// staff space of 1 and an offset of 0.1 puts the tips at Y 1.6.
Bezier
Tie_configuration::get_transformed_bezier (Tie_details const &details) const
{
  Bezier b = get_untransformed_bezier (details);
  b.scale (1, dir_);
  b.translate (Offset (attachment_x_[LEFT],
                       position_ * details.staff_space_ * 0.5 + delta_y_));
  return b;
}

// Measured before any flip, so callers multiply by the direction.
double
Tie_configuration::height (Tie_details const &details) const
{
  Bezier const b = slur_shape (attachment_x_.length (), details.height_limit_,
                               details.ratio_);
  return b.curve_point (0.5)[Y];
}

void
Tie_configuration::center_tie_vertically (Tie_details const &details)
{
  Bezier const b = get_untransformed_bezier (details);
  Offset const middle = b.curve_point (0.5);
  Offset const edge = b.curve_point (0.0);
  // Puts the middle of the curve's height on the staff position: with tips at 0 and an apex at
  // 0.4, an UP tie gets -0.2. An earlier offset is overwritten.
  delta_y_ = -double (dir_) * (edge[Y] + middle[Y]) / 2;
}

void
Ties_configuration::add_score (double amount, std::string const &name)
{
  score_ += amount;
  if (amount != 0.0)
    score_card_ += score_entry (name, amount);
}

void
Ties_configuration::add_tie_score (double amount, std::size_t index,
                                   std::string const &name)
{
  score_ += amount;
  if (amount != 0.0)
    {
      if (tie_score_cards_.size () < size ())
        tie_score_cards_.resize (size ());
      if (index < tie_score_cards_.size ())
        tie_score_cards_[index] += score_entry (name, amount);
    }
}

// Leaves the scores of the single ties alone, so that only those exchanged since need scoring
// again.
void
Ties_configuration::reset_score ()
{
  score_ = 0.0;
  score_card_.clear ();
  scored_ = false;
  tie_score_cards_.clear ();
}

std::string
Ties_configuration::complete_tie_card (std::size_t i) const
{
  Tie_configuration const &c = at (i);
  char buf[96];
  snprintf (buf, sizeof buf, "%d (%.2f) %c: ", c.position_, c.delta_y_,
            c.dir_ == UP ? 'u' : 'd');
  std::string card = buf;
  card += c.card ();
  if (i < tie_score_cards_.size ())
    card += tie_score_cards_[i];
  // Penalties for the chord as a whole go on the first card, and the total on the last; a lone tie
  // gets both.
  if (i == 0)
    card += score_card_;
  if (i + 1 == size ())
    {
      snprintf (buf, sizeof buf, "TOTAL=%.2f", score_);
      card += buf;
    }
  return card;
}
