/*
 * Works out how many beams each stem of a beam shows on its left and on its right. Stems are
 * collected by add_stem, and the ranking expects them in time order. beamify then ranks them by
 * their place in the beat grouping, picks the side towards which surplus beams point, and lowers
 * the count on the opposite side. These steps share infos_, so the ranks must exist before
 * directions are chosen, and the directions before the counts change. Beaming_options carries the
 * grouping, beat length and switches that steer this, filled by from_context.
 */
#include "beaming-pattern.hh"

#include "context.hh"
#include "diagnostics.hh"
#include "international.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>

namespace
{
// floor (log2 X) of a positive X.
int
intlog2 (int64_t x)
{
  // Halving rounds down, so 12 gives 6, 3, 1 and the result 3. A value of 1 or less gives 0.
  int l = 0;
  while (x > 1)
    {
      x /= 2;
      l++;
    }
  return l;
}

Rational
floor_rat (Rational r)
{
  // Truncation goes towards zero, which is already the floor for positive values; a negative
  // fraction needs one less, so -3/2 truncates to -1 and becomes -2.
  Rational t = r.trunc_rat ();
  if (t > r)
    t -= Rational (1);
  return t;
}

// The largest multiple of STEP (positive) at or below X.
Rational
floor_to (Rational x, Rational step)
{
  return floor_rat (x / step) * step;
}

// The negative main part is the mark update_tuplet tests for "no tuplet running"; stem times have
// been shifted out of the negative range by then.
Moment const no_tuplet (Rational (-1), Rational (1));

// For a start at or after zero, group_start <= start < next_beat <= group_end.
// find_rhythmic_importance relies on this to move forward.
struct Location
{
  Moment group_start;
  Moment group_end;
  Moment next_beat;
};

// The beat group holding START and the first beat after it.  The walk is
// arithmetic past the grouping list, so a fine beat on a long measure
// costs no more than a coarse one.
Location
find_location (std::vector<int> const &grouping, Moment const &base,
               Moment const &start, Rational const &factor)
{
  Rational const b = base.main_part_;
  Location loc;
  // The first beat after START: a multiple of B above it.
  Rational next = floor_to (start.main_part_, b);
  // The first beat is never zero: a start of 0 with a beat of 1/4 gives 1/4. A start exactly on a
  // beat also moves on to the following one, by the loop below.
  if (next < b)
    next = b;
  while (Moment (next) <= start)
    next += b;
  loc.next_beat = Moment (next);

  // A tuplet can widen its group to more beats than the list asks for. With factor 2/3 and a beat
  // of 1/4, (1/8 / 2/3) / 1/4 is 3/4, whose numerator makes the group at least 3 beats long.
  auto group_beats = [&] (int count) {
    if (factor.den () > 1)
      {
        Rational const q = (Rational (1, 8) / factor) / b;
        int64_t const n = q.num ();
        if (n > count)
          count = int (std::min<int64_t> (n, INT_MAX));
      }
    return Rational (count) * b;
  };

  std::size_t g = 0;
  // With grouping 3 3 2, a beat of 1/8 and a start of 3/8, next_beat is 1/2; the first group ends
  // at 3/8, too early, so the second, 3/8 to 3/4, is the answer.
  while (loc.group_end < loc.next_beat)
    {
      if (g < grouping.size ())
        {
          Rational const len = group_beats (grouping[g++]);
          loc.group_start = loc.group_end;
          loc.group_end = Moment (loc.group_start.main_part_ + len);
          continue;
        }
      // Single beats from here on: jump to the group that holds the beat.
      Rational const len = group_beats (1);
      // The gap is divided by the group length and rounded up. With no grouping, a beat of 1/4 and
      // a start of 5/4, next_beat is 3/2 and k is 6, giving the group 5/4 to 3/2 in one step.
      Rational const gap = loc.next_beat.main_part_ - loc.group_end.main_part_;
      Rational k = floor_rat (gap / len);
      if (k * len < gap)
        k += Rational (1);
      if (k < Rational (1))
        k = Rational (1);
      loc.group_start = Moment (loc.group_end.main_part_ + (k - Rational (1)) * len);
      loc.group_end = Moment (loc.group_start.main_part_ + len);
    }
  return loc;
}

// The start is kept from the first tuplet stem until a stem whose factor has denominator 1 clears
// it, so positions inside the tuplet are measured from one point.
void
update_tuplet (Moment const &start, Rational const &factor,
               Moment &tuplet_start)
{
  if (factor.den () > 1 && tuplet_start.main_part_ < Rational (0))
    tuplet_start = start;
  else if (factor.den () == 1)
    tuplet_start = no_tuplet;
}

// The beat length is used as a divisor, so zero or a negative value is replaced by 1/4.
Moment
positive_base (Moment const &base)
{
  return base.main_part_ > Rational (0) ? base : Moment (Rational (1, 4));
}
} // namespace

Beam_rhythmic_element::Beam_rhythmic_element (Moment start, int count,
                                              bool invisible, Rational factor,
                                              bool tuplet_start)
  : start_moment_ (start), beam_count_drul_ (count, count),
    invisible_ (invisible), factor_ (factor), tuplet_start_ (tuplet_start)
{
}

// Moves the grace time into the main part, which is the part the beat arithmetic reads. An element
// without grace time stays as it is.
void
Beam_rhythmic_element::de_grace ()
{
  if (start_moment_.grace_part_.sign ())
    {
      start_moment_.main_part_ = start_moment_.grace_part_;
      start_moment_.grace_part_ = Rational (0);
    }
}

void
Beaming_pattern::add_stem (Moment start, int count, bool invisible,
                           Rational factor, bool tuplet_start)
{
  infos_.emplace_back (start, count, invisible, factor, tuplet_start);
}

// Limits each invisible stem to the beams its neighbours carry. LEFT stands for both sides here,
// since add_stem sets them equal; this must therefore run before beamify makes them differ.
void
Beaming_pattern::unbeam_invisible_stems ()
{
  std::size_t const n = infos_.size ();
  if (n < 2)
    return;
  // The forward pass carries the limit from the left, the backward pass from the right. Counts 1,
  // 3 (invisible), 2 become 1, 1, 2. The first stem has no left neighbour and is handled by the
  // backward pass alone.
  for (std::size_t i = 1; i < n; i++)
    if (infos_[i].invisible_)
      {
        int const c = std::min (infos_[i - 1].count (LEFT), infos_[i].count (LEFT));
        infos_[i].beam_count_drul_ = Drul_array<int> (c, c);
      }
  for (std::size_t i = n - 1; i-- > 0;)
    if (infos_[i].invisible_)
      {
        int const c = std::min (infos_[i + 1].count (LEFT), infos_[i].count (LEFT));
        infos_[i].beam_count_drul_ = Drul_array<int> (c, c);
      }
}

void
Beaming_pattern::de_grace ()
{
  for (Beam_rhythmic_element &e : infos_)
    e.de_grace ();
}

void
Beaming_pattern::beamify (Beaming_options const &options)
{
  std::size_t const n = infos_.size ();
  if (n < 2)
    return;
  unbeam_invisible_stems ();
  if (infos_[0].start_moment_.grace_part_.sign ())
    de_grace ();
  // An upbeat starting at -1/4 in a measure of length 1 is moved to 3/4, so it is ranked at its
  // place at the end of a measure. This comes after de_grace because that can itself produce
  // negative times.
  if (infos_[0].start_moment_ < Moment (0))
    for (Beam_rhythmic_element &e : infos_)
      e.start_moment_ += options.measure_length_;

  find_rhythmic_importance (options);

  // All directions are read from the unchanged counts first; choosing and lowering in one loop
  // would let an earlier stem's new count alter a later stem's direction.
  std::vector<Direction> flag_directions (n, CENTER);
  for (std::size_t i = 0; i < n; i++)
    flag_directions[i] = flag_direction (options, i);
  // A stem without a preference turns away from a neighbour that points away from it, so that the
  // gap between the two is treated alike from both sides. The outer stems stay CENTER.
  for (std::size_t i = 1; i + 1 < n; i++)
    if (flag_directions[i] == CENTER)
      {
        if (flag_directions[i - 1] == LEFT)
          flag_directions[i] = RIGHT;
        else if (flag_directions[i + 1] == RIGHT)
          flag_directions[i] = LEFT;
      }

  // The side opposite the flag is lowered to what both neighbours and the stem itself can carry:
  // counts 1, 2, 1 with the flag LEFT leave the middle stem 2 on the left and 1 on the right. The
  // second pass lets a stem see counts its right neighbour got in the first.
  for (int pass = 0; pass < 2; pass++)
    for (std::size_t i = 1; i + 1 < n; i++)
      {
        Direction const d = flag_directions[i];
        if (d == CENTER)
          continue;
        int k;
        if (infos_[i + 1].rhythmic_importance_ < 0 && options.subdivide_beams_)
          {
            // At a subdivision the count follows the position of the next stem: 1/8 gives 1 beam,
            // 1/16 gives 2. If more stems follow that one, a short remainder can raise it.
            k = beam_count_for_rhythmic_position (i + 1);
            if (i + 2 < n)
              k = std::max (beam_count_for_length (remaining_length (i + 1)), k);
          }
        else
          k = std::min ({infos_[i + d].count (Direction (-d)),
                         infos_[i - d].count (d),
                         infos_[i].count (Direction (-d))});
        // At least one beam always remains, so the beam is not broken between inner stems; a next
        // stem at 1/4 would otherwise give 0.
        infos_[i].beam_count_drul_[Direction (-d)] = std::max (k, 1);
      }
}

// Lower values weigh more: -2 marks a group start, -1 a beat, and other stems get the denominator
// of their position. With a beat of 1/4, a stem 1/8 into the group is at 1/2 and gets 2, one at
// 3/16 is at 3/4 and gets 4.
void
Beaming_pattern::find_rhythmic_importance (Beaming_options const &options)
{
  std::size_t const n = infos_.size ();
  Moment const base = positive_base (options.base_moment_);
  Moment tuplet_start = no_tuplet;
  int64_t previous_den = 1;
  Location loc {Moment (0), Moment (0), base};
  if (n > 0)
    loc = find_location (options.grouping_, base, infos_[0].start_moment_,
                         infos_[0].factor_);
  std::size_t i = 0;
  while (i < n)
    {
      // After relocation group_end lies past the current stem, so the inner loop takes at least
      // one stem and the outer loop ends.
      if (loc.next_beat > loc.group_end || infos_[i].start_moment_ > loc.next_beat)
        loc = find_location (options.grouping_, base, infos_[i].start_moment_,
                             infos_[i].factor_);
      if (infos_[i].start_moment_ == loc.group_start)
        infos_[i].rhythmic_importance_ = -2;
      while (i < n && infos_[i].start_moment_ < loc.group_end)
        {
          Beam_rhythmic_element &e = infos_[i];
          update_tuplet (e.start_moment_, e.factor_, tuplet_start);
          previous_den = e.factor_.den ();
          if (e.start_moment_ == loc.next_beat)
            {
              e.rhythmic_importance_ = -1;
              loc.next_beat += Moment (base.main_part_);
            }
          Moment position;
          // Tuplet positions are counted in written eighths from the tuplet's start: with factor
          // 2/3, a stem 1/24 in gives 1/3, then 1/2, so its rank is 2.
          if (e.factor_.den () == 1)
            position = (e.start_moment_ - loc.group_start) / base.main_part_;
          else
            position = ((e.start_moment_ - tuplet_start) / Rational (1, 8))
                       / e.factor_;
          // Stems already marked as a beat or group start keep their negative rank.
          if (e.rhythmic_importance_ >= 0)
            e.rhythmic_importance_
              = int (std::min<int64_t> (position.main_part_.den (), INT_MAX));
          i++;
        }
      if (i < n && infos_[i].start_moment_ == loc.next_beat)
        {
          if (previous_den == 1)
            infos_[i].rhythmic_importance_ = -1;
          loc.next_beat += Moment (base.main_part_);
          if (infos_[i].start_moment_ == loc.group_end)
            infos_[i].rhythmic_importance_ = -2;
        }
    }
}

Direction
Beaming_pattern::flag_direction (Beaming_options const &options,
                                 std::size_t i) const
{
  if (i == 0 || i + 1 >= infos_.size ())
    return CENTER;
  int const c = infos_[i].count (LEFT);
  int const l = infos_[i - 1].count (RIGHT);
  int const r = infos_[i + 1].count (LEFT);
  if (options.subdivide_beams_)
    {
      if (infos_[i].rhythmic_importance_ < 0)
        return RIGHT;
      if (infos_[i + 1].rhythmic_importance_ < 0)
        return LEFT;
    }
  // Both neighbours carry enough beams, so nothing sticks out and no side has to be chosen.
  if (c <= std::min (l, r))
    return CENTER;
  if (!options.strict_beat_beaming_)
    {
      if (l < r)
        return RIGHT;
      if (l > r)
        return LEFT;
    }
  // Reached in strict mode or when the neighbours are equal. The flag points right only if this
  // stem outranks the next; a tie goes left.
  return infos_[i].rhythmic_importance_ < infos_[i + 1].rhythmic_importance_
           ? RIGHT
           : LEFT;
}

int
Beaming_pattern::beam_count_for_rhythmic_position (std::size_t i) const
{
  return intlog2 (infos_[i].start_moment_.main_part_.den ()) - 2;
}

int
Beaming_pattern::beam_count_for_length (Moment len) const
{
  int64_t const num = len.main_part_.num ();
  int64_t const den = len.main_part_.den ();
  if (num <= 0 || den <= 0)
    {
      programming_error ("beam count of a non-positive length");
      return 0;
    }
  // Rounds to the nearest simple value from the two logarithms: 1/16 gives 4 - 0 - 2 = 2, and 3/16
  // gives 4 - 1 - 2 = 1.
  return intlog2 (den) - intlog2 (num) - 2;
}

Moment
Beaming_pattern::start_moment (std::size_t i) const
{
  return infos_.at (i).start_moment_;
}

Moment
Beaming_pattern::end_moment (std::size_t i) const
{
  Beam_rhythmic_element const &e = infos_.at (i);
  // The length is rebuilt from the larger beam count, as beamify may have lowered one side: 2
  // beams mean 1/16, or 1/24 with factor 2/3. The clamp keeps the shift within int64_t.
  int const log = std::clamp (std::max (e.count (LEFT), e.count (RIGHT)) + 2, 0, 62);
  Rational const len = Rational (1, int64_t (1) << log) * e.factor_;
  return Moment (e.start_moment_.main_part_ + len, e.start_moment_.grace_part_);
}

Moment
Beaming_pattern::remaining_length (std::size_t i) const
{
  return end_moment (infos_.size () - 1) - infos_[i].start_moment_;
}

int
Beaming_pattern::beamlet_count (std::size_t i, Direction d) const
{
  return infos_.at (i).count (d);
}

bool
Beaming_pattern::invisibility (std::size_t i) const
{
  return infos_.at (i).invisible_;
}

Rational
Beaming_pattern::factor (std::size_t i) const
{
  return infos_.at (i).factor_;
}

bool
Beaming_pattern::tuplet_start (std::size_t i) const
{
  return infos_.at (i).tuplet_start_;
}

int
Beaming_pattern::rhythmic_importance (std::size_t i) const
{
  return infos_.at (i).rhythmic_importance_;
}

Beaming_pattern
Beaming_pattern::split_pattern (std::size_t i)
{
  Beaming_pattern rest;
  for (std::size_t j = i + 1; j < infos_.size (); j++)
    rest.add_stem (infos_[j].start_moment_,
                   std::max (infos_[j].count (RIGHT), infos_[j].count (LEFT)),
                   infos_[j].invisible_, infos_[j].factor_,
                   infos_[j].tuplet_start_);
  if (i + 1 < infos_.size ())
    infos_.resize (i + 1);
  return rest;
}

void
Beaming_options::from_context (Context *context)
{
  grouping_.clear ();
  SCM g = get_property (context, "beatStructure");
  bool bad = false;
  // Entries before the first bad one are kept, and everything after it is dropped even if valid.
  vo_for_each (g, [&] (SCM x) {
    if (bad)
      return;
    if (scm_is_exact_integer (x) && scm_is_true (scm_positive_p (x))
        && scm_to_int64 (x) <= INT_MAX)
      grouping_.push_back (int (scm_to_int64 (x)));
    else
      bad = true;
  });
  // Said at the \set that gave the value, where there is one.
  if (bad)
    Origin_diagnostics (
      context->setting_origin (vo_symbol2scm ("beatStructure")))
      .warning (
        _ ("beat structure must hold positive integers; the rest is ignored"));
  // Both switches turn on only for #t itself; any other value, even one Scheme counts as true,
  // leaves them off.
  subdivide_beams_ = scm_is_eq (get_property (context, "subdivideBeams"), SCM_BOOL_T);
  strict_beat_beaming_
    = scm_is_eq (get_property (context, "strictBeatBeaming"), SCM_BOOL_T);
  base_moment_ = robust_scm2moment (get_property (context, "baseMoment"),
                                    Moment (Rational (1, 4)));
  if (base_moment_.main_part_ <= Rational (0) || base_moment_.main_part_.is_infinity ())
    {
      Origin_diagnostics (context->setting_origin (vo_symbol2scm ("baseMoment")))
        .warning (_ ("beat length must be positive; using 1/4"));
      base_moment_ = Moment (Rational (1, 4));
    }
  measure_length_ = robust_scm2moment (get_property (context, "measureLength"),
                                       Moment (Rational (1)));
}
