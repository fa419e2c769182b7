/*
 * Checks that its argument is a grob and returns the empty list, so nothing is drawn here.
 */
#include "kievan-ligature.hh"

#include "grob-interface.hh"
#include "grob.hh"
#include "vora-guile.hh"

VO_MAKE_SCHEME_CALLBACK (Kievan_ligature, print, 1);
SCM
Kievan_ligature::print (SCM smob)
{
  vo_smob_arg<Grob> (smob, 1, "Kievan_ligature::print");
  return SCM_EOL;
}

ADD_INTERFACE (Kievan_ligature, "A kievan ligature.", "primitive padding ");
