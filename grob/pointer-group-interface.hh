#ifndef POINTER_GROUP_INTERFACE_HH
#define POINTER_GROUP_INTERFACE_HH

#include "grob-vector.hh"

#include <libguile.h>

#include <vector>

class Grob;
class Grob_array;
class Item;

// A named group of grobs on a grob: a grob array in an object property,
// made on first use.
struct Pointer_group_interface
{
  static Grob_array *get_grob_array (Grob *me, SCM sym);
  static void add_grob (Grob *me, SCM sym, Grob *other);
  // Adds the grob VALUE holds; anything else is left out with a
  // programming error.
  static void add_grob (Grob *me, SCM sym, SCM value);
  static void add_unordered_grob (Grob *me, SCM sym, Grob *other);
  static void set_ordered (Grob *me, SCM sym, bool ordered);
  static int count (Grob *me, SCM sym);
  static Grob *find_grob (Grob *me, SCM sym, bool (*pred) (Grob *));
};

// Views of a group; nothing is made.  The reference stays valid while the
// array is neither changed nor freed.
Grob_vector const &internal_extract_grob_array (Grob const *me, SCM sym);
std::vector<Item *> internal_extract_item_array (Grob const *me, SCM sym);
Grob_vector const &vo_scm2link_array (SCM value);

#define extract_grob_array(x, prop)                                            \
  internal_extract_grob_array ((x), vo_symbol2scm (prop))
#define extract_item_array(x, prop)                                            \
  internal_extract_item_array ((x), vo_symbol2scm (prop))

#endif // POINTER_GROUP_INTERFACE_HH
