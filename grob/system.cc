/*
 * Holds the grobs of a score in one array and takes them through line breaking. Grobs enter
 * through typeset_grob and columns through add_column, which numbers them. pre_processing prepares
 * the unbroken grobs, and break_into_pieces then makes a clone for each line and records it in
 * broken_intos_. do_break_substitution_and_fixup_refpoints walks those clones, so it has to come
 * later. post_processing settles the vertical position of one system and has its stencils
 * computed.
 */
#include "system.hh"
#include "request-limits.hh"

#include "axis-group-interface.hh"
#include "break-substitution.hh"
#include "column-x-positions.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "pointer-group-interface.hh"
#include "warn.hh"

// The footnote tables are native memory: a system is destroyed with its
// cell.
System::System (SCM basic_props) : Spanner (basic_props)
{
  request_free ();
  init_elements ();
}

// Only the Spanner part is copied: rank_, pscore_ and the footnote tables start at their defaults,
// so break_into_pieces has to number the clone itself.
System::System (System const &src) : Spanner (src)
{
  request_free ();
  init_elements ();
}

void
System::init_elements ()
{
  SCM const array = Grob_array::make_array ();
  all_elements_ = unsmob<Grob_array> (array);
  all_elements_scm_ = array;
  all_elements_->set_ordered (false);
  set_object (this, "all-elements", array);
}

Grob *
system_as_grob (System *s)
{
  return s;
}

// Climbs the Y parents to the topmost grob. Null comes back for a null g and for a tree whose top
// is not a System.
System *
get_root_system (Grob *g)
{
  while (g && g->get_parent (Y))
    g = g->get_parent (Y);
  return dynamic_cast<System *> (g);
}

void
System::typeset_grob (Grob *g)
{
  // A system of a test may have no layout to tell by.
  if (g->layout () || g->is_typeset ())
    {
      programming_error ("adding element twice");
      return;
    }
  g->set_typeset ();
  g->set_layout (pscore_ ? pscore_->layout () : layout ());
  all_elements_->add (g);
  // Comes last: the array must hold the grob before its protection goes, or a garbage collection
  // could free it.
  g->unprotect_self ();
}

void
System::add_column (Paper_column *col)
{
  Grob_array *cols = unsmob<Grob_array> (get_object (this, "columns"));
  if (!cols)
    {
      SCM a = Grob_array::make_array ();
      set_object (this, "columns", a);
      cols = unsmob<Grob_array> (a);
    }
  // The size before the insertion becomes the rank, so a column's rank is its index in the array,
  // 0 for the first. broken_col_range relies on this when it uses ranks as indices.
  col->set_rank (static_cast<int> (cols->size ()));
  cols->add (col);
  Axis_group_interface::add_element (this, col);
}

vsize
System::element_count () const
{
  return all_elements_->size ();
}

vsize
System::spanner_count () const
{
  vsize n = 0;
  for (Grob *g : all_elements_->array ())
    if (dynamic_cast<Spanner *> (g))
      n++;
  return n;
}

Paper_column *
System::column (vsize index) const
{
  Grob_array *cols = unsmob<Grob_array> (get_object (this, "columns"));
  if (!cols || index >= cols->size ())
    return nullptr;
  return dynamic_cast<Paper_column *> (cols->grob (index));
}

void
System::pre_processing ()
{
  Grob_vector &all = all_elements_->array_reference ();
  // Fixed before the loop, so grobs appended during it are not broken in turn: with 5 grobs and 3
  // added, this loop visits 5 and the later ones 8. Access goes by index because appending to the
  // vector can move its storage.
  vsize const n = all.size ();
  for (vsize i = 0; i < n; i++)
    {
      check_request_limits ();
      all[i]->break_breakable_item (this);
    }
  debug_output (_f ("Grob count %zu", element_count ()));

  for (vsize i = all.size (); i--;)
    {
      check_request_limits ();
      all[i]->handle_prebroken_dependencies ();
    }
  for (vsize i = all.size (); i--;)
    all[i]->fixup_refpoint ();
  // The property is read only for the effect of evaluating it. The size is reread at each turn to
  // catch added grobs, and springs-and-rods waits until this loop is through.
  for (vsize i = 0; i < all.size (); i++)
    {
      check_request_limits ();
      (void) get_property (all[i], "before-line-breaking");
    }
  for (vsize i = 0; i < all.size (); i++)
    {
      check_request_limits ();
      (void) get_property (all[i], "springs-and-rods");
    }
}

// Puts the column's labels in front of those gathered so far, so columns holding a and then b give
// (b a). scm_append copies its first list, which leaves the column's property unchanged; an
// improper list has a negative scm_ilength and is skipped.
void
System::collect_labels (Grob const *col, SCM *labels)
{
  SCM col_labels = get_property (col, "labels");
  if (scm_is_pair (col_labels) && scm_ilength (col_labels) > 0)
    *labels = scm_append (scm_list_2 (col_labels, *labels));
}

void
System::break_into_pieces (std::vector<Column_x_positions> const &lines)
{
  for (Column_x_positions const &line : lines)
    {
      if (line.cols_.empty ())
        {
          programming_error ("line without columns, skipped");
          continue;
        }
      System *system = static_cast<System *> (clone ());
      // Taken before the push_back below, so the rank is the line's index in broken_intos_; a
      // skipped line uses up no rank.
      int const c = static_cast<int> (broken_intos_.size ());
      if (c > 32766)
        programming_error ("too many systems");
      system->rank_ = c;
      if (pscore_)
        pscore_->typeset_system (system);
      else
        system->unprotect_self ();

      int const r1 = line.cols_.front ()->get_rank ();
      int const r2 = line.cols_.back ()->get_rank ();
      // Asked of the unbroken system, as the clone starts with an empty element array. Negative
      // ranks count as 0.
      Interval const pure = pure_y_extent (this, r1 < 0 ? 0 : r1,
                                           r2 < 0 ? 0 : r2);
      set_property (system, "pure-Y-extent", interval_to_scm (pure));
      system->set_bound (LEFT, line.cols_.front ());
      system->set_bound (RIGHT, line.cols_.back ());

      SCM labels = SCM_EOL;
      for (vsize j = 0; j < line.cols_.size (); j++)
        {
          Paper_column *col = line.cols_[j];
          if (j < line.config_.size ())
            col->translate_axis (line.config_[j], X);
          col->set_system (system);
          collect_labels (col, &labels);
        }
      for (Paper_column *col : line.loose_cols_)
        collect_labels (col, &labels);
      set_property (system, "labels", labels);
      set_loose_columns (system, &line);
      broken_intos_.push_back (system);
    }
}

// Collects the breakable columns strictly between the two that belong to no line: for ranks 3 and
// 7 it tests 4, 5 and 6. The answer depends on break_into_pieces, which gives the columns of each
// line their system.
std::vector<Item *>
System::broken_col_range (Item const *left, Item const *right) const
{
  std::vector<Item *> ret;
  Paper_column *lc = left ? left->get_column () : nullptr;
  Paper_column *rc = right ? right->get_column () : nullptr;
  Grob_array *cols = unsmob<Grob_array> (get_object (this, "columns"));
  if (!lc || !rc || !cols)
    return ret;
  for (vsize i = lc->get_rank () + 1;
       static_cast<long> (i) < rc->get_rank () && i < cols->size (); i++)
    {
      Paper_column *c = dynamic_cast<Paper_column *> (cols->grob (i));
      if (c && Paper_column::is_breakable (c) && !c->get_system ())
        ret.push_back (c);
    }
  return ret;
}

std::vector<Paper_column *>
System::used_columns_in_range (vsize start, vsize end) const
{
  std::vector<Paper_column *> ret;
  Grob_array *cols = unsmob<Grob_array> (get_object (this, "columns"));
  if (!cols)
    return ret;
  vsize last = cols->size ();
  while (last--)
    {
      Grob *g = cols->grob (last);
      if (dynamic_cast<Paper_column *> (g) && Paper_column::is_breakable (g))
        break;
    }
  // The countdown wraps to this value when no column is breakable.
  if (last == vsize (-1))
    return ret;
  // Cuts the half-open range after the last breakable column: if that has index 7 among 10
  // columns, an end of 10 becomes 8.
  end = std::min (end, last + 1);
  for (vsize i = start; i < end; i++)
    {
      Paper_column *c = dynamic_cast<Paper_column *> (cols->grob (i));
      if (c && Paper_column::is_used (c))
        ret.push_back (c);
    }
  return ret;
}

void
System::do_break_substitution_and_fixup_refpoints ()
{
  Grob_vector &all = all_elements_->array_reference ();
  for (vsize i = 0; i < all.size (); i++)
    {
      Grob *g = all[i];
      if (g->internal_has_interface (vo_symbol2scm ("only-prebreak-interface")))
        {
          Item *it = dynamic_cast<Item *> (g);
          if (it && Item::is_non_musical (it))
            for (Direction d : {LEFT, RIGHT})
              if (Item *p = it->find_prebroken_piece (d))
                p->suicide ();
          g->suicide ();
        }
      else
        g->do_break_processing ();
    }

  vsize count = 0;
  // Reference points are fixed up for the lines' grobs and for the originals before the broken
  // dependencies are handled.
  for (Spanner *s : broken_intos_)
    {
      System *line = static_cast<System *> (s);
      Grob_vector const &elts = line->all_elements_->array ();
      for (vsize j = 0; j < elts.size (); j++)
        elts[j]->fixup_refpoint ();
      count += elts.size ();
    }
  for (vsize i = all.size (); i--;)
    all[i]->fixup_refpoint ();
  for (vsize i = 0; i < all.size (); i++)
    all[i]->handle_broken_dependencies ();
  handle_broken_dependencies ();
  release_substitution_buffers ();

  for (Spanner *s : broken_intos_)
    {
      System *line = static_cast<System *> (s);
      line->all_elements_->remove_duplicates ();
      Grob_vector const &elts = line->all_elements_->array ();
      for (vsize j = 0; j < elts.size (); j++)
        (void) get_property (elts[j], "after-line-breaking");
    }
  debug_output (_f ("Element count %zu", count + element_count ()) + "\n");
}

SCM
System::get_broken_system_grobs ()
{
  SCM ret = SCM_EOL;
  // Built from the back, so the list has the lines in order.
  for (vsize i = broken_intos_.size (); i--;)
    ret = scm_cons (broken_intos_[i]->self_cell (), ret);
  return ret;
}

void
System::post_processing ()
{
  // Music of no length with nothing visible in it (a lone \bar or \set)
  // makes a system with nothing vertical: it stays where it is.
  Interval const ext = extent (this, Y);
  // Moves the top edge to 0: an extent of -20 to 5 is shifted by -5 and becomes -25 to 0.
  if (!ext.is_empty ())
    translate_axis (-ext[UP], Y);

  // A copy, so uniquify leaves the element array as it is, and grobs added while stencils are
  // computed do not disturb the loop.
  std::vector<Grob *> all = all_elements_->array ();
  uniquify (all);
  (void) get_stencil ();
  for (vsize i = all.size (); i--;)
    (void) all[i]->get_stencil ();
}

ADD_INTERFACE (System,
               "This is the top-level object: Each object in a score"
               " ultimately has a @code{System} object as its X and"
               " Y@tie{}parent.",
               "all-elements columns footnote-stencil"
               " footnotes-before-line-breaking footnotes-after-line-breaking"
               " in-note-direction in-note-padding in-note-stencil labels"
               " page-number pure-Y-extent rank-on-page vertical-alignment ");
