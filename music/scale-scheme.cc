#include "scale.hh"

#include "smobs.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_make_scale, "vo:make-scale", 1, 0, 0, (SCM steps),
           "Create a scale.  The argument is a vector of rational numbers,"
           " each of which represents the number of 200 cent tones of a pitch"
           " above the tonic.")
{
  bool ok = scm_is_vector (steps);
  size_t const n = ok ? scm_c_vector_length (steps) : 0;
  for (size_t i = 0; ok && i < n; i++)
    {
      SCM const x = scm_c_vector_ref (steps, i);
      ok = scm_is_rational (x) && scm_is_exact (x)
           && is_scm<int> (scm_numerator (x))
           && is_scm<int> (scm_denominator (x));
    }
  if (ok)
    {
      std::vector<Rational> tones;
      for (size_t i = 0; i < n; i++)
        tones.push_back (from_scm<Rational> (scm_c_vector_ref (steps, i)));
      // Without steps, or with steps that do not rise below the octave,
      // pitch arithmetic divides by zero or never ends.
      if (Scale::is_valid (tones))
        return (new Scale (tones))->unprotect_self ();
    }
  // Outside the block: the throw skips destructors.  The error names the
  // native function, as the interpreter's own argument checks do.
  vo_wrong_type_arg (__func__, 1, steps, "vector of rational", false);
}

VO_DEFINE (vo_default_scale, "vo:default-scale", 0, 0, 0, (),
           "Get the global default scale.")
{
  return default_global_scale_scm;
}

VO_DEFINE (vo_set_default_scale, "vo:set-default-scale", 1, 0, 0, (SCM scale),
           "Set the global default scale.  This determines the tuning of"
           " pitches with no accidentals or key signatures.  The first pitch"
           " is C.  Alterations are calculated relative to this scale.  The"
           " number of pitches in this scale determines the number of scale"
           " steps that make up an octave.  Usually the 7-note major scale.")
{
  vo_smob_arg<Scale> (scale, 1, __func__);
  default_global_scale_scm = scale;
  default_global_scale = scale;
  return SCM_UNSPECIFIED;
}
