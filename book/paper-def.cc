/*
 * Reads the output scale of a paper definition and makes scaled definitions through the Scheme
 * procedure scale-layout.
 */
#include "output-def.hh"

#include "smobs.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"

namespace Vora
{
// Defined by the data files; #f until they load.
Scm_variable scale_layout (module, "scale-layout", SCM_BOOL_F);
} // namespace Vora

double
output_scale (Output_def *paper, char const *subr)
{
  return paper->get_dimension (vo_symbol2scm ("output-scale"), subr);
}

Output_def *
scale_output_def (Output_def *def, double scale)
{
  SCM scaled = Vora::scale_layout (def->self_cell (), vo_from_double (scale));
  Output_def *result = unsmob<Output_def> (scaled);
  if (!result)
    vo_wrong_type_arg ("scale-layout", 0, scaled, "Output_def", false);
  // The caller gets a bare pointer, so the object stays protected until the caller releases it.
  protect_smob (scaled);
  return result;
}
