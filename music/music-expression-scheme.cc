/*
 * Offers music expressions to Scheme: reading and setting properties, testing types, creating,
 * transposing, scaling and copying music, and giving it a source location. Where music is
 * required, music_arg raises the wrong-type error before the work passes to the Music methods or
 * the property functions. Transposing, compressing and setting the origin change the given object
 * in place. The two primitives that take an origin share origin_arg, which reduces it to an Input
 * or #f.
 */
#include "music.hh"

#include "duration.hh"
#include "input.hh"
#include "international.hh"
#include "smobs.hh"
#include "vora-imports.hh"
#include "warn.hh"

namespace Vora
{
// These two are Scheme procedures found by name in the module. vo:music-compress calls the first
// to test its factor and the second to convert it.
Scm_variable scale_p (module, "scale?");
Scm_variable scale_to_factor (module, "scale->factor");
} // namespace Vora

namespace
{
Music *
music_arg (SCM x, int pos, char const *fname)
{
  // The pointer belongs to the object behind x, so callers must not delete it.
  return vo_smob_arg<Music> (x, pos, fname);
}
} // namespace

VO_DEFINE (vo_music_length, "vo:music-length", 1, 0, 0, (SCM mus),
           "Get the length of music expression @var{mus} and return it as a"
           " @code{Moment} object.")
{
  return music_arg (mus, 1, __func__)->get_length ().smobbed_copy ();
}

VO_DEFINE (vo_music_property, "vo:music-property", 2, 1, 0,
           (SCM mus, SCM sym, SCM val),
           "Return the value of property @var{sym} of music expression"
           " @var{mus}, or @var{val} (or @code{'()}) when it is not set.")
{
  // Called only for its check; the pointer is dropped. It makes a wrong argument appear under the
  // name of this primitive. An omitted val is handed on unbound.
  music_arg (mus, 1, __func__);
  return vo_prob_property (mus, sym, val);
}

VO_DEFINE (vo_music_set_property_x, "vo:music-set-property!", 3, 0, 0,
           (SCM mus, SCM sym, SCM val),
           "Set property @var{sym} in music expression @var{mus} to"
           " @var{val}.")
{
  // As above, the call is there for the check, which has to come before the property is changed.
  music_arg (mus, 1, __func__);
  return vo_prob_set_property_x (mus, sym, val);
}

VO_DEFINE (vo_music_p, "vo:music?", 1, 0, 0, (SCM obj),
           "Is @var{obj} a music object?")
{
  return scm_from_bool (unsmob<Music> (obj));
}

VO_DEFINE (vo_event_p, "vo:event?", 1, 0, 0, (SCM obj),
           "Is @var{obj} a proper (non-rhythmic) event object?")
{
  // An object that is not music gives #f instead of an error. The null test must stand first, so
  // that is_music_type is asked only about real music.
  Music const *m = unsmob<Music> (obj);
  return scm_from_bool (m && is_music_type (m, "post-event"));
}

VO_DEFINE (vo_music_list_p, "vo:music-list?", 1, 0, 0, (SCM lst),
           "Is @var{lst} a list of music objects?")
{
  // scm_ilength is negative for improper and circular lists, so the loop below is sure to end. The
  // empty list passes and counts as a music list.
  if (scm_ilength (lst) < 0)
    return SCM_BOOL_F;
  for (; scm_is_pair (lst); lst = SCM_CDR (lst))
    if (!unsmob<Music> (SCM_CAR (lst)))
      return SCM_BOOL_F;
  return SCM_BOOL_T;
}

VO_DEFINE (vo_make_music, "vo:make-music", 1, 0, 0, (SCM props),
           "Make a native music object and initialise it with @var{props}."
           "  For internal use only: @code{make-music} is the interface for"
           " creating music objects.")
{
  // The SCM comes from unprotect_self at once, and no C++ pointer to the new object is kept here.
  return (new Music (props))->unprotect_self ();
}

VO_DEFINE (vo_music_mutable_properties, "vo:music-mutable-properties", 1, 0, 0,
           (SCM mus),
           "Return an alist of the mutable properties of @var{mus}.  The"
           " immutable properties are not available: they are constant and"
           " set up by @code{make-music}.")
{
  return music_arg (mus, 1, __func__)->get_property_alist (true);
}

VO_DEFINE (vo_music_transpose, "vo:music-transpose", 2, 0, 0, (SCM m, SCM p),
           "Transpose @var{m} such that central@tie{}C is mapped"
           " to@tie{}@var{p}.  Return@tie{}@var{m}.")
{
  Music *mus = music_arg (m, 1, __func__);
  // Both arguments are checked before the transposition, so a wrong pitch leaves the music
  // unchanged.
  Pitch const *pit = vo_smob_arg<Pitch> (p, 2, __func__);
  mus->transpose (*pit);
  return m;
}

VO_DEFINE (vo_music_compress, "vo:music-compress", 2, 0, 0, (SCM m, SCM factor),
           "Compress music object@tie{}@var{m} by scale @var{factor}.")
{
  Music *mus = music_arg (m, 1, __func__);
  // scale? must accept the factor before scale->factor is asked to convert it.
  if (scm_is_false (Vora::scale_p (factor)))
    vo_wrong_type_arg (__func__, 2, factor,
                    "non-negative rational, fraction, or moment", false);
  SCM r = Vora::scale_to_factor (factor);
  // Passing scale? does not yet mean that the converted value is a Rational. The failure is
  // reported as the same argument error, still before the music is touched.
  if (!is_scm<Rational> (r))
    vo_wrong_type_arg (__func__, 2, factor,
                    "non-negative rational, fraction, or moment", false);
  mus->compress (from_scm<Rational> (r));
  return m;
}

VO_DEFINE (vo_make_music_relative_x, "vo:make-music-relative!", 2, 0, 0,
           (SCM music, SCM pitch),
           "Make @var{music} relative to @var{pitch}, return final pitch.")
{
  Music *m = music_arg (music, 1, __func__);
  Pitch const *p = vo_smob_arg<Pitch> (pitch, 2, __func__);
  // The returned pitch is a new smob, and the one passed in serves only as the starting reference.
  return m->to_relative_octave (*p).smobbed_copy ();
}

namespace
{
// The location that ORIGIN names for the origin primitives, or #f.
SCM
origin_arg (SCM origin, char const *fname)
{
  // Music stands for its own origin property, and the value found there goes through the same
  // checks as an origin given directly.
  if (Music const *m = unsmob<Music> (origin))
    origin = get_property (m, "origin");
  // #f and the empty list both mean that there is no origin, and callers then only have to test
  // for #f.
  if (scm_is_false (origin) || scm_is_null (origin))
    return SCM_BOOL_F;
  // Position 2 is right for both callers, where origin is the second argument.
  vo_smob_arg<Input> (origin, 2, fname);
  return origin;
}
} // namespace

VO_DEFINE (vo_set_origin_x, "vo:set-origin!", 1, 1, 0, (SCM m, SCM origin),
           "Set the origin given in @var{origin} to @var{m}.  @var{m} is"
           " typically a music expression or a list of music.  List"
           " structures are searched recursively, but recursion stops at the"
           " changed music expressions themselves.  @var{origin} is generally"
           " of type @code{vo:input-location?}, defaulting to the current"
           " location; it may also be a music expression, whose location is"
           " used, or @code{#f} or @code{'()}, in which case nothing is done."
           "  The result is @var{m} itself.")
{
  // The default is read at the time of the call, so inside with_location it is the location bound
  // there. If that is #f, m is returned without a new origin.
  if (SCM_UNBNDP (origin))
    origin = scm_fluid_ref (Vora::f_location);
  origin = origin_arg (origin, __func__);
  if (scm_is_true (origin))
    set_origin (m, origin);
  return m;
}

VO_DEFINE (vo_music_deep_copy, "vo:music-deep-copy", 1, 1, 0,
           (SCM m, SCM origin),
           "Copy @var{m} and all sub-expressions of@tie{}@var{m}. @var{m} may"
           " be an arbitrary type; pairs and music are copied recursively."
           "  When @var{origin} is given, it is used as the origin for one"
           " level of music by calling @code{vo:set-origin!} on the copy.")
{
  // A wrong origin is thus reported before anything is copied. Unlike in vo:set-origin!, an
  // omitted origin does not fall back to the current location.
  if (!SCM_UNBNDP (origin))
    origin = origin_arg (origin, __func__);
  SCM copy = music_deep_copy (m);
  // The test for unbound is needed in addition, because the undefined value is not #f and would
  // count as true.
  if (!SCM_UNBNDP (origin) && scm_is_true (origin))
    set_origin (copy, origin);
  return copy;
}

VO_DEFINE (vo_music_duration_length, "vo:music-duration-length", 1, 0, 0,
           (SCM mus),
           "Extract the duration field from @var{mus} and return the length.")
{
  Music const *m = music_arg (mus, 1, __func__);
  // The length includes dots and factor: log 2 with one dot is 1/4 + 1/8 = 3/8, and a factor of
  // 2/3 makes it 1/4.
  if (Duration const *d = unsmob<Duration> (get_property (m, "duration")))
    return Moment (d->get_length ()).smobbed_copy ();
  // Missing durations are reported, but the caller still gets a zero moment to go on with.
  programming_error (_ ("music has no duration"));
  return Moment ().smobbed_copy ();
}

VO_DEFINE (vo_music_duration_compress, "vo:music-duration-compress", 2, 0, 0,
           (SCM mus, SCM fact),
           "Compress @var{mus} by factor @var{fact}, which is a"
           " @code{Moment}.")
{
  Music *m = music_arg (mus, 1, __func__);
  Moment const *f = vo_smob_arg<Moment> (fact, 2, __func__);
  // compressed returns a scaled copy that replaces the property, so other holders of the old
  // duration see no change. Log and dots stay and only the factor is multiplied, by the main part
  // of fact alone. Music without a duration is left as it is.
  if (Duration const *d = unsmob<Duration> (get_property (m, "duration")))
    set_property (m, "duration", d->compressed (f->main_part_).smobbed_copy ());
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_transpose_key_alist, "vo:transpose-key-alist", 2, 0, 0,
           (SCM l, SCM pit),
           "Make a new key alist of@tie{}@var{l} transposed by pitch"
           " @var{pit}.")
{
  Pitch const *p = unsmob<Pitch> (pit);
  Key_alist_fault bad;
  // A default pitch stands in when pit holds none, so that the list is examined in either case and
  // its faults are reported first.
  SCM result = transpose_key_alist (l, p ? *p : Pitch (), &bad);
  if (bad.type)
    vo_wrong_type_arg (__func__, 1, bad.value, bad.type);
  // Only now is pit itself checked. If it holds no pitch, the error is raised here and the result
  // made with the default pitch is never returned.
  vo_smob_arg<Pitch> (pit, 2, __func__);
  return result;
}
