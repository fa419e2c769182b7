#ifndef KIEVAN_LIGATURE_HH
#define KIEVAN_LIGATURE_HH

#include "vora-guile-macros.hh"

// A Kievan ligature: its heads draw themselves, set in a row.
class Kievan_ligature
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

#endif // KIEVAN_LIGATURE_HH
