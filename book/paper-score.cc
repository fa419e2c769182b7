/*
 * Turns a root system into a vector of broken and drawn paper systems. typeset_system has to
 * supply the root first; process then prepares it, and get_paper_systems chooses the lines, cuts
 * the root into pieces and stores the result. The columns and possible breaks are cached in three
 * vectors that find_break_indices fills together on demand. Without a root system every step ends
 * early with an empty result.
 */
#include "paper-score.hh"
#include "phase-timer.hh"

#include "column-x-positions.hh"
#include "constrained-breaking.hh"
#include "grob-array.hh"
#include "international.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "system.hh"
#include "warn.hh"

#include <limits>

Paper_score::Paper_score (Output_def *layout) : layout_ (layout) {}

void
Paper_score::derived_mark () const
{
  if (layout_)
    scm_gc_mark (layout_->self_cell ());
  // Marking this list also keeps root_system_ alive, which is a plain pointer to one of its
  // members.
  scm_gc_mark (systems_);
  scm_gc_mark (paper_systems_);
}

void
Paper_score::typeset_system (System *s)
{
  if (!root_system_)
    root_system_ = s;
  // The list must hold the system before unprotect_self below drops its protection, or a
  // collection could free it.
  systems_ = scm_cons (s->self_cell (), systems_);
  s->set_paper_score (this);
  s->set_layout (layout_);
  s->unprotect_self ();
}

void
Paper_score::process ()
{
  if (!root_system_)
    return;
  debug_output (_f ("Element count %zu (spanners %zu) ",
                    root_system_->element_count (),
                    root_system_->spanner_count ()));
  Phase_timer::mark ("preprocessing");
  message (_ ("Preprocessing graphical objects..."));
  root_system_->pre_processing ();
}

void
Paper_score::find_break_indices () const
{
  // The three vectors are rebuilt together, so entry k of break_indices_ and entry k of
  // break_ranks_ describe the same column.
  columns_.clear ();
  break_indices_.clear ();
  break_ranks_.clear ();
  if (!root_system_)
    return;
  for (Paper_column *c : root_system_->used_columns_in_range (
         0, std::numeric_limits<vsize>::max ()))
    columns_.push_back (c);
  for (vsize i = 0; i < columns_.size (); i++)
    {
      Item *c = dynamic_cast<Item *> (columns_[i]);
      if (!c || !Paper_column::is_breakable (c))
        continue;
      // A column inside the line needs both prebroken pieces; the first needs no left one and the
      // last no right one. Of five breakable columns where only number 1 lacks a piece it needs,
      // the indices are 0, 2, 3, 4.
      if (i > 0 && !c->find_prebroken_piece (LEFT))
        continue;
      if (i + 1 < columns_.size () && !c->find_prebroken_piece (RIGHT))
        continue;
      break_indices_.push_back (static_cast<long> (i));
      // The index counts within columns_, while the rank comes from the column itself, so the two
      // can differ.
      break_ranks_.push_back (c->get_column ()->get_rank ());
    }
}

std::vector<Grob *> const &
Paper_score::get_columns () const
{
  if (columns_.empty ())
    find_break_indices ();
  return columns_;
}

std::vector<long> const &
Paper_score::get_break_indices () const
{
  // Empty means not computed, so a score without breaks searches again at each call, which also
  // refills columns_.
  if (break_indices_.empty ())
    find_break_indices ();
  return break_indices_;
}

std::vector<long> const &
Paper_score::get_break_ranks () const
{
  if (break_ranks_.empty ())
    find_break_indices ();
  return break_ranks_;
}

std::vector<Column_x_positions>
Paper_score::calc_breaking ()
{
  Constrained_breaking breaker (this);
  Phase_timer::mark ("line breaking");
  message (_ ("Calculating line breaks...") + " ");
  // The integer test comes first because scm_positive_p raises an error for a non-number. A count
  // of 4 goes to solve; 0, 2.0 or an unset variable goes to best_solution.
  SCM const count = layout_->c_variable ("system-count");
  // A count that is no positive 32-bit integer leaves the number free.
  if (scm_is_exact_integer (count)
      && scm_is_true (scm_positive_p (count))
      && scm_is_signed_integer (count, 1, std::numeric_limits<int32_t>::max ()))
    return breaker.solve (0, Constrained_breaking::no_end,
                          vsize (scm_to_int32 (count)));
  return breaker.best_solution (0, Constrained_breaking::no_end);
}

SCM
Paper_score::get_paper_systems ()
{
  // #f means not computed. Systems given to set_paper_systems return here too, so such a score is
  // never broken into lines.
  if (!scm_is_false (paper_systems_))
    return paper_systems_;
  // The empty vector is stored as well, so a root typeset after this call no longer changes the
  // answer.
  if (!root_system_)
    return paper_systems_ = scm_c_make_vector (0, SCM_EOL);
  std::vector<Column_x_positions> lines = calc_breaking ();
  root_system_->break_into_pieces (lines);
  Phase_timer::mark ("drawing");
  message (_ ("Drawing systems...") + " ");
  root_system_->do_break_substitution_and_fixup_refpoints ();
  paper_systems_ = root_system_->get_paper_systems ();
  return paper_systems_;
}
