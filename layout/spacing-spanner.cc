/*
 * Turns the columns under a spacing spanner into springs, which give preferred distances, and
 * rods, which give least ones. set_springs drives the pass: it collects the used columns, links
 * neighbours, takes out loose columns and hands each remaining adjacent pair to the musical or the
 * breakable rule. Rods come last and can reach past adjacent columns. During the pass a file-wide
 * pointer gives measure_length_at a table of measure lengths. A separate callback picks the
 * reference duration from the shortest notes of the measures.
 */
#include "spacing-spanner.hh"
#include "request-limits.hh"

#include "grob-array.hh"
#include "grob-interface.hh"
#include "moment.hh"
#include "note-spacing.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "skyline-pair.hh"
#include "spaceable-grob.hh"
#include "spacing-interface.hh"
#include "spacing-options.hh"
#include "spanner.hh"
#include "staff-spacing.hh"
#include "system.hh"

#include <algorithm>

// Both bounds must be paper columns; otherwise, or without a root system, the result is empty. The
// + 1 takes in the right bound's own rank.
std::vector<Paper_column *>
Spacing_spanner::get_columns (Spanner *me)
{
  Paper_column *l = dynamic_cast<Paper_column *> (me->get_bound (LEFT));
  if (!l)
    {
      me->programming_error ("spanner's left bound is not a paper column");
      return {};
    }
  Paper_column *r = dynamic_cast<Paper_column *> (me->get_bound (RIGHT));
  if (!r)
    {
      me->programming_error ("spanner's right bound is not a paper column");
      return {};
    }
  System *root = get_root_system (me);
  if (!root)
    return {};
  return root->used_columns_in_range (vsize (l->get_rank ()),
                                      vsize (r->get_rank ()) + 1);
}

// Each breakable column closes a measure if notes were seen since the last one, and the measure's
// shortest starter is counted. Grace notes are left out, as their main part says nothing about the
// measure's rhythm.
VO_MAKE_SCHEME_CALLBACK (Spacing_spanner, calc_common_shortest_duration, 1);
SCM
Spacing_spanner::calc_common_shortest_duration (SCM grob)
{
  Spanner *me = unsmob<Spanner> (grob);
  if (!me)
    vo_wrong_smob_arg (Spanner::is_smob, grob, 1,
                       "Spacing_spanner::calc_common_shortest_duration");

  // How many measures had each duration as their shortest note,
  // durations ascending.
  std::vector<Rational> durations;
  // Runs parallel to durations, so both vectors must be inserted into at the same index.
  std::vector<int> counts;
  bool seen = false;
  Rational shortest_in_measure;
  for (Paper_column *col : get_columns (me))
    {
      if (Paper_column::is_musical (col))
        {
          if (Paper_column::when_mom (col).grace_part_.sign ())
            continue;
          Rational const st
            = robust_scm2moment (get_property (col, "shortest-starter-duration"),
                                 Moment (0))
                .main_part_;
          if (!seen || st < shortest_in_measure)
            shortest_in_measure = st;
          seen = true;
        }
      else if (seen && Paper_column::is_breakable (col))
        {
          vsize j = 0;
          while (j < durations.size () && durations[j] < shortest_in_measure)
            j++;
          if (j < durations.size () && durations[j] == shortest_in_measure)
            counts[j]++;
          else
            {
              durations.insert (durations.begin () + j, shortest_in_measure);
              counts.insert (counts.begin () + j, 1);
            }
          seen = false;
        }
    }

  // Ties go to the shorter duration.
  vsize best = vsize (-1);
  // The walk goes from long to short and accepts equal counts: with 1/16 and 1/8 counted three
  // times each, 1/8 is taken first and 1/16 then replaces it.
  int best_count = 0;
  for (vsize i = counts.size (); i--;)
    if (counts[i] >= best_count)
      {
        best = i;
        best_count = counts[i];
      }

  // The base duration is an upper limit: if quarters win the count the result stays 1/8, if
  // sixteenths win it is 1/16.
  Rational d = Rational (1, 8);
  if (Moment const *base
      = unsmob<Moment> (get_property (me, "base-shortest-duration")))
    d = base->main_part_;
  if (best != vsize (-1) && durations[best] < d)
    d = durations[best];
  return Moment (d).smobbed_copy ();
}

namespace
{
// The last measure length at or before every rank of one system, filled
// once per spacing pass: walking down from each column is quadratic in
// unmetered music.
struct Measure_lengths
{
  Grob *system = nullptr;
  std::vector<Moment> length;
  std::vector<bool> known;
};

Measure_lengths const *current_measure_lengths = nullptr;

// Publishes its table for its own lifetime and then restores the earlier pointer, so nested passes
// work. Copying is barred because the shared pointer refers to the table inside this very object.
class Measure_lengths_scope
{
  Measure_lengths table_;
  Measure_lengths const *saved_;

public:
  explicit Measure_lengths_scope (Grob *system) : saved_ (current_measure_lengths)
  {
    table_.system = system;
    std::vector<Grob *> const cols = extract_grob_array (system, "columns");
    table_.length.resize (cols.size ());
    table_.known.resize (cols.size ());
    // Each length is carried forward until the next one: with 4/4 at rank 0 and 3/4 at rank 5,
    // ranks 0 to 4 hold 4/4. Ranks before the first length stay unknown.
    for (vsize i = 0; i < cols.size (); i++)
      {
        Moment const *m
          = cols[i] ? unsmob<Moment> (get_property (cols[i], "measure-length"))
                    : nullptr;
        if (m)
          {
            table_.length[i] = *m;
            table_.known[i] = true;
          }
        else if (i)
          {
            table_.length[i] = table_.length[i - 1];
            table_.known[i] = table_.known[i - 1];
          }
      }
    current_measure_lengths = &table_;
  }
  ~Measure_lengths_scope () { current_measure_lengths = saved_; }
  Measure_lengths_scope (Measure_lengths_scope const &) = delete;
  Measure_lengths_scope &operator= (Measure_lengths_scope const &) = delete;
};
} // namespace

// Gives the measure length in force at COL, from the table if it belongs to COL's parent,
// otherwise by a search. LEN is written just when the result is true.
bool
Spacing_spanner::measure_length_at (Item *col, Moment *len)
{
  Paper_column *pc = col->get_column ();
  Grob *parent = col->get_parent (X);
  if (!pc || !parent || pc->get_rank () < 0)
    return false;
  vsize const rank = vsize (pc->get_rank ());
  if (Measure_lengths const *t = current_measure_lengths;
      t && t->system == parent)
    {
      if (rank >= t->known.size () || !t->known[rank])
        return false;
      *len = t->length[rank];
      return true;
    }
  std::vector<Grob *> const cols = extract_grob_array (parent, "columns");
  // The index drops before use, so rank 5 is looked at first for a column of rank 5. The min keeps
  // a rank beyond the array inside it.
  for (vsize i = std::min (rank + 1, cols.size ()); i--;)
    if (Moment const *m
        = cols[i] ? unsmob<Moment> (get_property (cols[i], "measure-length"))
                  : nullptr)
      {
        *len = *m;
        return true;
      }
  return false;
}

// The order of the steps matters: pruning needs the links from wishes, the implicit links need the
// pruned list, and spring making reads the maybe-loose marks that pruning leaves. The length table
// lives until the return, so it covers all of them.
VO_MAKE_SCHEME_CALLBACK (Spacing_spanner, set_springs, 1);
SCM
Spacing_spanner::set_springs (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me)
    vo_wrong_smob_arg (Spanner::is_smob, smob, 1,
                       "Spacing_spanner::set_springs");
  Spacing_options options;
  options.init_from_grob (me);
  std::vector<Paper_column *> cols = get_columns (me);
  if (cols.empty ())
    return SCM_UNSPECIFIED;
  System *root = get_root_system (me);
  Measure_lengths_scope const lengths (root);
  set_explicit_neighbor_columns (cols);
  prune_loose_columns (me, &cols, &options);
  set_implicit_neighbor_columns (cols);
  generate_springs (me, cols, &options);
  return SCM_UNSPECIFIED;
}

namespace
{
// Rods between every column and the earlier ones its outline can reach.
void
set_column_rods (std::vector<Paper_column *> const &cols, double padding)
{
  vsize const n = cols.size ();
  // distances[i]: the least distance from column i - 1 to column i;
  // overhangs[i]: how far columns 0 .. i reach right of column i when
  // packed tight.
  std::vector<double> distances (n, 0.0);
  std::vector<double> overhangs (n, 0.0);
  for (vsize i = 0; i < n; i++)
    {
      Item *r = cols[i];
      Item *rb = r->find_prebroken_piece (LEFT);
      if (Separation_item::is_empty (r)
          && (!rb || Separation_item::is_empty (rb)))
        continue;
      Skyline_pair const *skys
        = unsmob<Skyline_pair> (get_property (r, "horizontal-skylines"));
      overhangs[i] = skys ? (*skys)[RIGHT].max_height () : 0.0;
      if (!i)
        continue;
      double const stickout = std::min (
        skys ? (*skys)[LEFT].max_height () : 0.0,
        Separation_item::conditional_skyline (r, cols[i - 1]).max_height ());
      // Holds the tight distance from column j to column i - 1.
      double prev = 0.0;
      for (vsize j = i; j--;)
        {
          // Seen from column j, the left side is the reach of columns 0 to j, the right side the
          // left edge of column i. Reach 1.3 with padding 0.1 against 2.0 + 2.1 - 0.5 = 3.6 ends
          // the walk: no earlier column can touch.
          if (overhangs[j] + padding <= prev + distances[i] + stickout)
            break;
          Item *l = cols[j];
          Item *lb = l->find_prebroken_piece (RIGHT);
          double const d = Separation_item::set_distance (l, r, padding);
          // If columns j and i need 5 and the steps up to i - 1 already give 2, the last step must
          // be at least 3.
          distances[i] = std::max (distances[i], d - prev);
          if (lb)
            {
              double const d2 = Separation_item::set_distance (lb, r, padding);
              // The broken piece's right edge is converted to column j's origin by way of R, which
              // lies distances[i] right of j and d2 right of the piece.
              if (j == i - 1)
                overhangs[j] = std::max (
                  overhangs[j], lb->extent (lb, X)[RIGHT] + distances[i] - d2);
            }
          if (rb)
            {
              Separation_item::set_distance (l, rb, padding);
              if (lb)
                Separation_item::set_distance (lb, rb, padding);
            }
          prev += distances[j];
        }
      // An earlier column may stick out past this one: an overhang of 4 at i - 1 less a step of
      // 2.5 leaves 1.5 here.
      overhangs[i] = std::max (overhangs[i], overhangs[i - 1] - distances[i]);
    }
}

bool
grace_part (Grob *col)
{
  return Paper_column::when_mom (col).grace_part_.sign ();
}
} // namespace

void
Spacing_spanner::generate_springs (Grob *me,
                                   std::vector<Paper_column *> const &cols,
                                   Spacing_options const *options)
{
  for (vsize i = 1; i < cols.size (); i++)
    {
      check_request_limits ();
      generate_pair_spacing (me, cols[i - 1], cols[i],
                             i + 1 < cols.size () ? cols[i + 1] : nullptr,
                             options);
    }
  if (cols.empty ())
    return;
  SCM const pad = get_property (cols.back (), "padding");
  set_column_rods (cols, scm_is_real (pad) ? scm_to_double (pad) : 0.1);
}

// Makes the springs for one adjacent pair, and for the prebroken pieces that replace a column when
// the line breaks there. AFTER_RIGHT is null for the last pair, which rules out skipping RIGHT.
void
Spacing_spanner::generate_pair_spacing (Grob *me, Paper_column *left,
                                        Paper_column *right,
                                        Paper_column *after_right,
                                        Spacing_options const *options)
{
  if (Paper_column::is_musical (left))
    {
      if (!Paper_column::is_musical (right)
          && (options->strict_note_spacing_
              || scm_is_eq (get_property (right, "maybe-loose"), SCM_BOOL_T))
          && after_right && Paper_column::is_musical (after_right))
        {
          // RIGHT floats between the notes; the spring skips it.
          musical_column_spacing (me, left, after_right, options);
          // Leaves the pair that set_loose_columns needs to place RIGHT between the notes later.
          set_object (right, "between-cols",
                      scm_cons (left->self_cell (), after_right->self_cell ()));
        }
      else
        musical_column_spacing (me, left, right, options);
      if (Item *rb = right->find_prebroken_piece (LEFT))
        musical_column_spacing (me, left, rb, options);
      return;
    }
  Item *lb = left->find_prebroken_piece (RIGHT);
  Item *rb = right->find_prebroken_piece (LEFT);
  // A line may start at LEFT, end at RIGHT, or do both, so each existing combination of column and
  // piece gets its own spring.
  breakable_column_spacing (me, left, right, options);
  if (lb)
    breakable_column_spacing (me, lb, right, options);
  if (rb)
    breakable_column_spacing (me, left, rb, options);
  if (lb && rb)
    breakable_column_spacing (me, lb, rb, options);
}

// Starts from the spring that the durations give, lets each matching note-spacing wish adapt a
// copy, and merges the results. With uniform stretching the wishes are ignored and the least
// distance is 0, so widths follow the durations.
void
Spacing_spanner::musical_column_spacing (Grob *me, Item *left, Item *right,
                                         Spacing_options const *options)
{
  Spring spring = note_spacing (me, left, right, options);
  if (options->uniform_stretching_)
    {
      spring.set_min_distance (0.0);
      spring.set_default_strength ();
    }
  else
    {
      std::vector<Spring> springs;
      std::vector<Grob *> const wishes = extract_grob_array (left, "spacing-wishes");
      SCM const note_spacing_iface = vo_symbol2scm ("note-spacing-interface");
      for (Grob *wish : wishes)
        {
          if (!wish || Spacing_interface::left_column (wish) != left)
            continue;
          bool matches = false;
          for (Grob *g : extract_grob_array (wish, "right-items"))
            {
              Item *it = dynamic_cast<Item *> (g);
              Item *c = it ? it->get_column () : nullptr;
              // RIGHT may be a prebroken piece while the wish lists items of the unbroken column,
              // hence the look at original ().
              if (c && (c == right || c == right->original ()))
                matches = true;
            }
          if (!matches || !wish->internal_has_interface (note_spacing_iface))
            continue;
          double increment = options->spacing_increment_;
          Grob *gs = unsmob<Grob> (get_object (left, "grace-spacing"));
          if (gs && grace_part (left))
            {
              Spacing_options grace;
              grace.init_from_grob (gs);
              increment = grace.spacing_increment_;
            }
          springs.push_back (
            Note_spacing::get_spacing (wish, right, spring, increment));
        }
      if (!springs.empty ())
        spring = merge_springs (springs);
      else if (Paper_column::is_musical (right))
        spring.set_min_distance (0.0);
    }

  if (grace_part (right) && !grace_part (left))
    spring *= 0.8;

  // Packed notes sit as close as the left column's right edge and the least distance allow: 1.3
  // and 0.9 give 1.3. For an extraneous ligature column the edge is ignored.
  if (options->packed_spacing_)
    {
      if (Paper_column::is_extraneous_column_from_ligature (left))
        spring.set_distance (spring.min_distance ());
      else
        spring.set_distance (
          std::max (left->extent (left, X)[RIGHT], spring.min_distance ()));
      spring.set_inverse_stretch_strength (1.0);
    }
  Spaceable_grob::add_spring (left, right, spring);
}

// Tells whether COL's note takes more than half the measure and is followed directly by a used
// column where a break can occur. In 4/4 a whole note passes, while a half note fails, as 1/2 is
// not greater than 1/2.
bool
Spacing_spanner::fills_measure (Grob *me, Item *left, Item *col)
{
  System *root = get_root_system (me);
  Paper_column *c = col->get_column ();
  if (!root || !c)
    return false;
  Paper_column *next = root->column (vsize (c->get_rank () + 1));
  if (!next || Paper_column::is_musical (next)
      || Paper_column::is_musical (left) || !Paper_column::is_musical (col)
      || !Paper_column::is_used (next))
    return false;
  Moment const dt = Paper_column::when_mom (next) - Paper_column::when_mom (col);
  Moment const *len = unsmob<Moment> (get_property (left, "measure-length"));
  if (!len)
    return false;
  return dt.main_part_ > len->main_part_ / Rational (2)
         && (next->is_broken () || next->break_status_dir () != CENTER);
}

void
Spacing_spanner::breakable_column_spacing (Grob *me, Item *l, Item *r,
                                           Spacing_options const *options)
{
  double full = 0.0;
  if (Paper_column::is_musical (r) && l->break_status_dir () == CENTER
      && fills_measure (me, l, r))
    {
      SCM const f = get_property (l, "full-measure-extra-space");
      full = scm_is_real (f) ? scm_to_double (f) : 1.0;
    }
  std::vector<Spring> springs;
  // Staff-spacing wishes apply when both columns stand at the same moment. If time passes between
  // them, the standard rule is used, as it is when no wish is found.
  Moment const dt = Paper_column::when_mom (r) - Paper_column::when_mom (l);
  if (!dt.to_bool ())
    {
      SCM const staff_spacing = vo_symbol2scm ("staff-spacing-interface");
      std::vector<Grob *> const wishes = extract_grob_array (l, "spacing-wishes");
      for (Grob *wish : wishes)
        if (wish && wish->internal_has_interface (staff_spacing))
          springs.push_back (Staff_spacing::get_spacing (wish, r, full));
    }
  Spring spring = springs.empty ()
                    ? standard_breakable_column_spacing (me, l, r, options)
                    : merge_springs (springs);
  if (grace_part (r))
    spring *= 0.8;
  // A RIGHT piece begins a line; its spring keeps its least distance even with uniform stretching.
  if (options->uniform_stretching_ && l->break_status_dir () != RIGHT)
    {
      spring.set_min_distance (0.0);
      spring.set_default_strength ();
    }
  Spaceable_grob::add_spring (l, r, spring);
}

// Spacing_options::get_duration_space computes this rule. With reference 1/8, increment 1.2 and
// shortest-duration-space 2, a quarter gets (1 + 2) * 1.2 = 3.6 and a sixteenth (0.5 + 2 - 1) *
// 1.2 = 1.8.
ADD_INTERFACE (Spacing_spanner,
               "The space taken by a note is dependent on its duration."
               "  Doubling a duration adds @code{spacing-increment} to the"
               " space.  The most common shortest note gets"
               " @code{shortest-duration-space}.  Notes that are even shorter"
               " are spaced proportonial to their duration.\n"
               "\n"
               "Typically, the increment is the width of a black note head."
               "  In a piece with lots of 8th notes, and some 16th notes, the"
               " eighth note gets a 2@tie{}note heads width (i.e., the space"
               " following a note is a 1@tie{}note head width).  A 16th note"
               " is followed by 0.5 note head width.  The quarter note is"
               " followed by 3@tie{}NHW, the half by 4@tie{}NHW, etc.",
               "average-spacing-wishes base-shortest-duration"
               " common-shortest-duration packed-spacing"
               " shortest-duration-space spacing-increment"
               " strict-grace-spacing strict-note-spacing"
               " uniform-stretching ");
