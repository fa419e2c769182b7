/*
 * Makes the left and right copies of breakable items and tells which column, line and break
 * direction an item belongs to. break_breakable_item fills broken_to_drul_ on the original;
 * break_status_dir reads that array back through original () to tell the copies apart, and
 * break_visible turns the direction into an index into break-visibility.
 * handle_prebroken_dependencies then has the links of a copy substituted or kills it. Column and
 * system are found through the X parents at the time of the call, so a new parent changes both.
 */
#include "item.hh"

#include "grob-array.hh"
#include "grob-interface.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "system.hh"
#include "unpure-pure-container.hh"
#include "vora-guile.hh"

Item::Item (SCM basic_props) : Grob (basic_props) {}

// broken_to_drul_ and the cached pure height keep their defaults from the class, so a copy starts
// without pieces and computes its own height.
Item::Item (Item const &src) : Grob (src) {}

bool
Item::is_non_musical (Grob *me)
{
  Item *i = to_item (me);
  // Climbs to the last item of the X-parent chain; the flag on an item below it has no say. A grob
  // that is no item gives false.
  while (i)
    {
      Item *up = to_item (i->get_parent (X));
      if (!up)
        break;
      i = up;
    }
  return i && scm_is_eq (get_property (i, "non-musical"), SCM_BOOL_T);
}

Paper_column *
Item::get_column () const
{
  // Recurses upwards until Paper_column's override returns the column itself; a chain that ends
  // before one gives null.
  Item *parent = to_item (get_parent (X));
  return parent ? parent->get_column () : nullptr;
}

System *
Item::get_system () const
{
  Grob *g = get_parent (X);
  return g ? g->get_system () : nullptr;
}

bool
Item::is_broken () const
{
  return broken_to_drul_[0] || broken_to_drul_[1];
}

Direction
Item::break_status_dir () const
{
  // The comparison uses the original's array, so both copies must be stored there first; a copy
  // that isn't in slot 0 counts as RIGHT.
  if (Item const *o = to_item (original ()))
    return o->broken_to_drul_[0] == this ? LEFT : RIGHT;
  return CENTER;
}

void
Item::break_breakable_item (System *system)
{
  if (is_broken ())
    {
      programming_error ("item is already broken");
      return;
    }
  if (original ())
    {
      programming_error ("item is a clone; refusing to break");
      return;
    }
  if (!is_non_musical (this))
    return;
  Item *pieces[2];
  for (int i = 0; i < 2; i++)
    {
      // clone () is virtual, so a paper column yields paper columns here, and they keep its rank.
      pieces[i] = static_cast<Item *> (clone ());
      system->typeset_grob (pieces[i]);
    }
  broken_to_drul_[0] = pieces[0];
  broken_to_drul_[1] = pieces[1];
}

Grob *
Item::find_broken_piece (System *line) const
{
  if (get_system () == line)
    return const_cast<Item *> (this);
  for (Item *p : broken_to_drul_)
    if (p && p->get_system () == line)
      return p;
  return nullptr;
}

namespace
{
bool
visible_by (SCM vis, Item *it)
{
  if (!scm_is_vector (vis) || scm_c_vector_length (vis) < 3)
    return true;
  // Directions -1, 0 and 1 become slots 0, 1 and 2. With #(#f #f #t) the left copy reads slot 0
  // and is hidden, while the right copy reads slot 2 and shows. Grobs that aren't items use the
  // middle slot, and a value other than #t hides.
  int const dir = it ? it->break_status_dir () : 0;
  return scm_is_eq (scm_c_vector_ref (vis, dir + 1), SCM_BOOL_T);
}

// Whether break substitution of LINKS can only look up grobs: it then
// neither reports nor changes anything but the list it makes.
bool
plain_links (SCM links)
{
  for (SCM s = links; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const e = SCM_CAR (s);
      if (!scm_is_pair (e))
        continue;
      // A grob array or a single grob passes; another pair or vector sends the caller down the
      // general path.
      SCM const v = SCM_CDR (e);
      if ((scm_is_pair (v) || scm_is_vector (v)) && !unsmob<Grob_array> (v))
        return false;
    }
  return true;
}
} // namespace

bool
Item::break_visible (Grob *g)
{
  return visible_by (get_property (g, "break-visibility"),
                     to_item (g));
}

void
Item::handle_prebroken_dependencies ()
{
  // A piece hidden by a visibility that no callback gives loses its
  // links at once: substituting them first would only make garbage.
  if (Grob *o = original ())
    {
      // The raw data is read, so that a callback isn't run before the links it may follow have
      // been substituted.
      SCM const vis = get_property_data (this, "break-visibility");
      if (!vo_is_procedure (vis) && !Unpure_pure_container::is_smob (vis)
          && plain_links (o->object_alist ()))
        {
          if (visible_by (vis, this))
            Grob::handle_prebroken_dependencies ();
          else
            suicide ();
          return;
        }
    }
  Grob::handle_prebroken_dependencies ();
  if (!break_visible (this))
    suicide ();
}

bool
Item::internal_set_as_bound_of_spanner (Spanner *s, Direction)
{
  return s->accepts_as_bound_item (this);
}

Interval
Item::pure_y_extent (Grob *refp, vsize start, vsize end)
{
  // The first range asked about fixes the height, unless cache_pure_height was called earlier;
  // later calls reuse it, and START and END then affect the offset alone. It is measured against
  // the item itself, so one cached value serves different values of REFP.
  if (!pure_height_valid_)
    cache_pure_height (Grob::pure_y_extent (this, start, end));
  Interval ext = cached_pure_height_;
  ext.translate (pure_relative_y_coordinate (refp, start, end));
  return ext;
}

void
Item::cache_pure_height (Interval height)
{
  cached_pure_height_ = height;
  pure_height_valid_ = true;
}

Interval_t<int>
Item::spanned_rank_interval () const
{
  // An item without a column spans what a missing bound counts as.
  Paper_column *c = get_column ();
  int const r = c ? c->get_rank () : 0;
  return Interval_t<int> (r, r);
}

Interval_t<Moment>
spanned_time_interval (Item *l, Item *r)
{
  Interval_t<Moment> iv;
  Item *items[2] = {l, r};
  for (int i = 0; i < 2; i++)
    if (items[i] && items[i]->get_column ())
      iv[i ? RIGHT : LEFT] = robust_scm2moment (
        get_property (items[i]->get_column (), "when"), iv[i ? RIGHT : LEFT]);
  // An end without a column takes the other end's time: with the left at 3/4 and no right item,
  // the result runs from 3/4 to 3/4 and has no length.
  for (int i = 0; i < 2; i++)
    if (!items[i] || !items[i]->get_column ())
      iv[i ? RIGHT : LEFT] = iv[i ? LEFT : RIGHT];
  return iv;
}

extern "C"
{
  Item *
  to_item (Grob *g)
  {
    return g ? g->as_item () : nullptr;
  }
  Spanner *
  to_spanner (Grob *g)
  {
    return g ? g->as_spanner () : nullptr;
  }
  Paper_column *
  to_pc (Grob *g)
  {
    Item *i = g ? g->as_item () : nullptr;
    return i ? i->as_column () : nullptr;
  }
}

ADD_INTERFACE (Item,
               "Grobs can be distinguished in their role in the horizontal"
               " spacing.  Many grobs define constraints on the spacing by"
               " their sizes, for example, note heads, clefs, stems, and all"
               " other symbols with a fixed shape.  These grobs form a"
               " subtype called @code{Item}.\n"
               "\n"
               "Some items need special treatment for line breaking.  For"
               " example, a clef is normally only printed at the start of a"
               " line (i.e., after a line break).   To model this,"
               " @q{breakable} items (clef, key signature, bar lines, etc.)"
               " are copied twice.  Then we have three versions of each"
               " breakable item: one version if there is no line break, one"
               " version that is printed before the line break (at the end"
               " of a system), and one version that is printed after the"
               " line break.\n"
               "\n"
               "Whether these versions are visible and take up space is"
               " determined by the outcome of the @code{break-visibility}"
               " grob property, which is a function taking a direction"
               " (@w{@code{-1}}, @code{0} or@tie{}@code{1}) as an argument."
               "  It returns a cons of booleans, signifying whether this grob"
               " should be transparent and have no extent.\n"
               "\n"
               "The following variables for @code{break-visibility} are"
               " predefined:\n"
               "@example\n"
               "           grob will show:   before  no     after\n"
               "                             break   break  break\n"
               "  all-invisible              no      no     no\n"
               "  begin-of-line-visible      no      no     yes\n"
               "  end-of-line-visible        yes     no     no\n"
               "  all-visible                yes     yes    yes\n"
               "  begin-of-line-invisible    yes     yes    no\n"
               "  end-of-line-invisible      no      yes    yes\n"
               "  center-invisible           yes      no    yes\n"
               "@end example",
               "break-visibility extra-spacing-height extra-spacing-width"
               " non-musical ");
