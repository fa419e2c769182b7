#ifndef RHYTHMIC_HEAD_HH
#define RHYTHMIC_HEAD_HH

class Grob;
class Item;

#include <libguile.h>

// What note heads and rests share: duration, dots and stem.
class Rhythmic_head
{
public:
  static Item *get_dots (Grob *me);
  static Item *get_stem (Grob *me);
  static int dot_count (Grob *me);
  static void set_dots (Grob *me, Item *dots);
  static int duration_log (Grob *me);
};

// An exact integer in the int range, the part of another real number
// towards zero when it fits; FALLBACK for anything else.
int robust_int (SCM x, int fallback);

// Whether grob G (may be null) has the interface named by the literal
// NAME, for interfaces whose classes live elsewhere.
#define has_named_interface(g, name)                                           \
  ((g) && (g)->internal_has_interface (vo_symbol2scm (name)))

#endif // RHYTHMIC_HEAD_HH
