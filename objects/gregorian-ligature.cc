/*
 * Turns the bits of a chant head's prefix-set into readable names; its two tables share one index,
 * the bit number of Prefix, so they and the enum must change together.
 */
#include "gregorian-ligature.hh"

#include "grob-interface.hh"
#include "grob.hh"
#include "vora-guile.hh"

SCM
Gregorian_ligature::prefix_property (int i)
{
  static SCM const symbols[prefix_count] = {
    vo_symbol2scm ("virga"),      vo_symbol2scm ("stropha"),
    vo_symbol2scm ("inclinatum"), vo_symbol2scm ("auctum"),
    vo_symbol2scm ("descendens"), vo_symbol2scm ("ascendens"),
    vo_symbol2scm ("oriscus"),    vo_symbol2scm ("quilisma"),
    vo_symbol2scm ("deminutum"),  vo_symbol2scm ("cavum"),
    vo_symbol2scm ("linea"),      vo_symbol2scm ("pes-or-flexa")};
  return symbols[i];
}

char const *const Gregorian_ligature::prefix_names[prefix_count]
  = {"virga",     "stropha",   "inclinatum", "auctum",
     "descendens", "ascendens", "oriscus",   "quilisma",
     "deminutum", "cavum",     "linea",      "pes_or_flexa"};

int
ligature_int_property (Grob *me, SCM sym)
{
  SCM const v = me->internal_get_property (sym);
  return is_scm<int> (v) ? from_scm<int> (v) : 0;
}

std::string
Gregorian_ligature::prefixes_to_str (Grob *me)
{
  // A prefix-set of 9 is 1 + 8 and gives "virga, auctum"; 2048 alone gives an empty string.
  int const set = ligature_int_property (me, vo_symbol2scm ("prefix-set"));
  std::string out;
  // pes_or_flexa, the last bit, is a mark between heads, not a shape.
  for (int i = 0; i + 1 < prefix_count; i++)
    if (set & (1 << i))
      {
        // The separator goes before a name, and not before the first, so none trails.
        if (!out.empty ())
          out += ", ";
        out += prefix_names[i];
      }
  return out;
}

ADD_INTERFACE (Gregorian_ligature, "A gregorian ligature.",
               "virga stropha inclinatum auctum descendens ascendens "
               "oriscus quilisma deminutum cavum linea pes-or-flexa "
               "context-info prefix-set ");
