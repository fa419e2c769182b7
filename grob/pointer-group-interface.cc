/*
 * Keeps named lists of grobs as object properties of another grob. Writers go through
 * get_grob_array, which makes and stores an array on first use; the extract functions and count
 * treat an absent group as empty and leave the grob unchanged.
 */
#include "pointer-group-interface.hh"

#include "grob-array.hh"
#include "grob.hh"
#include "item.hh"
#include "warn.hh"

namespace
{
// Stands for every absent group; never changed.
Grob_vector const empty_array;

Grob_array *
held_array (Grob const *me, SCM sym)
{
  return unsmob<Grob_array> (me->internal_get_object (sym));
}
} // namespace

Grob_array *
Pointer_group_interface::get_grob_array (Grob *me, SCM sym)
{
  if (Grob_array *arr = held_array (me, sym))
    return arr;
  SCM scm_arr = Grob_array::make_array ();
  me->internal_set_object (sym, scm_arr);
  // A dead grob stores nothing: the new array then lives on the stack.
  return unsmob<Grob_array> (scm_arr);
}

void
Pointer_group_interface::add_grob (Grob *me, SCM sym, Grob *other)
{
  get_grob_array (me, sym)->add (other);
}

void
Pointer_group_interface::add_grob (Grob *me, SCM sym, SCM value)
{
  Grob *other = unsmob<Grob> (value);
  if (!other)
    {
      programming_error ("not a grob, not added to `"
                         + vo_symbol2string (sym)
                         + "': " + vo_scm_write_string (value));
      return;
    }
  add_grob (me, sym, other);
}

void
Pointer_group_interface::add_unordered_grob (Grob *me, SCM sym, Grob *other)
{
  Grob_array *arr = get_grob_array (me, sym);
  arr->add (other);
  // Marks the whole group, including members added earlier as ordered.
  arr->set_ordered (false);
}

void
Pointer_group_interface::set_ordered (Grob *me, SCM sym, bool ordered)
{
  get_grob_array (me, sym)->set_ordered (ordered);
}

int
Pointer_group_interface::count (Grob *me, SCM sym)
{
  Grob_array *arr = held_array (me, sym);
  return arr ? static_cast<int> (arr->size ()) : 0;
}

Grob *
Pointer_group_interface::find_grob (Grob *me, SCM sym, bool (*pred) (Grob *))
{
  // Unlike the extract functions, this makes an absent group. Members reach PRED in array order
  // and unfiltered, so PRED must cope with what the array holds.
  for (Grob *g : get_grob_array (me, sym)->array ())
    if (pred (g))
      return g;
  return nullptr;
}

Grob_vector const &
vo_scm2link_array (SCM value)
{
  if (Grob_array *arr = unsmob<Grob_array> (value))
    return arr->array ();
  // The shared empty vector outlives the call, so a reference to it can be returned.
  return empty_array;
}

Grob_vector const &
internal_extract_grob_array (Grob const *me, SCM sym)
{
  return me ? vo_scm2link_array (me->internal_get_object (sym)) : empty_array;
}

std::vector<Item *>
internal_extract_item_array (Grob const *me, SCM sym)
{
  // A member that isn't an item becomes null and keeps its place, so indices match the group and
  // callers have to test for null.
  std::vector<Item *> items;
  for (Grob *g : internal_extract_grob_array (me, sym))
    items.push_back (dynamic_cast<Item *> (g));
  return items;
}
