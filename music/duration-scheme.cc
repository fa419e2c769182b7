/*
 * Gives Scheme code the means to make, compare, print and take apart durations. vo:make-duration
 * checks its arguments in turn and refuses values out of range before it builds the object. The
 * accessors go through duration_arg (), which does the type check for them. Ordering rests on
 * Duration::compare (), whereas equal_p () looks at the parts.
 */
#include "duration.hh"

#include "moment.hh"
#include "music.hh"
#include "smobs.hh"

char const *const Duration::type_p_name_ = "vo:duration?";

// Compares the parts, not the length: a half note with factor 1/2 does not equal a plain quarter,
// though both last 1/4. Guile calls a smob's equality function only for two objects of the same
// type, hence the unchecked pointers.
SCM
Duration::equal_p (SCM a, SCM b)
{
  Duration const *p = unsmob<Duration> (a);
  Duration const *q = unsmob<Duration> (b);
  return scm_from_bool (p->duration_log_ == q->duration_log_
                        && p->dot_count_ == q->dot_count_
                        && p->factor_ == q->factor_);
}

int
Duration::print_smob (SCM port, scm_print_state *) const
{
  scm_display (vo_string2scm ("#<Duration " + to_string () + " >"), port);
  return 1;
}

SCM
Duration::less_p (SCM p1, SCM p2)
{
  Duration const *a = vo_smob_arg<Duration> (p1, 1, __func__);
  Duration const *b = vo_smob_arg<Duration> (p2, 2, __func__);
  return scm_from_bool (compare (*a, *b) < 0);
}
VO_MAKE_SCHEME_CALLBACK (Duration, less_p, 2);

VO_DEFINE (vo_make_duration, "vo:make-duration", 1, 3, 0,
           (SCM length, SCM dotcount, SCM num, SCM den),
           "@var{length} is the negative logarithm (base 2) of the duration:"
           " 1@tie{}is a half note, 2@tie{}is a quarter note, 3@tie{}is an"
           " eighth note, etc.  The number of dots after the note is given by"
           " the optional argument @var{dotcount}.\n"
           "\n"
           "The duration factor is optionally given by integers @var{num} and"
           " @var{den}, alternatively by a single rational number.\n"
           "\n"
           "A duration is a musical duration, i.e., a length of time"
           " described by a power of two (whole, half, quarter, etc.) and a"
           " number of augmentation dots.")
{
  if (!is_scm<int> (length))
    vo_wrong_type_arg (__func__, 1, length, "integer");
  int const log = scm_to_int (length);
  // Beyond these the powers of two overflow and the dots take forever.
  if (log < -30 || log > 30)
    vo_out_of_range_arg (__func__, 1, length);

  // An omitted count means no dots; otherwise 0 to 32 are accepted, both ends included.
  int dots = 0;
  if (!SCM_UNBNDP (dotcount))
    {
      if (!is_scm<int> (dotcount))
        vo_wrong_type_arg (__func__, 2, dotcount, "integer");
      dots = scm_to_int (dotcount);
      if (dots < 0 || dots > 32)
        vo_out_of_range_arg (__func__, 2, dotcount);
    }

  // Must be worked out before num and den get their defaults, after which both would look as if
  // they had been given.
  bool const compress = !SCM_UNBNDP (num) || !SCM_UNBNDP (den);
  if (SCM_UNBNDP (num))
    num = scm_from_int (1);
  else if (!is_scm<Rational> (num))
    vo_wrong_type_arg (__func__, 3, num, "rational");
  if (SCM_UNBNDP (den))
    den = scm_from_int (1);
  else if (!is_scm<int64_t> (den))
    vo_wrong_type_arg (__func__, 4, den, "integer");

  Duration d (log, dots);
  // The arguments 2 and 3 and the single argument 2/3 lead to the same factor, 2/3.
  SCM const factor = compress ? scm_divide (num, den) : scm_from_int (1);
  // The quotient needs its own test, since two accepted values can give one that does not fit:
  // 1/2^40 divided by 2^40 has the denominator 2^80, beyond 64 bits.
  if (!is_scm<Rational> (factor))
    vo_wrong_type_arg (__func__, 3, num, "rational");
  // A scaled or long length that time positions cannot add up is refused
  // here, where the score makes it, as the parser refuses a scaling.
  if ((compress || log < 0)
      && !Music::scaling_fits (d, from_scm<Rational> (factor)))
    vo_out_of_range_arg (__func__, compress ? 3 : 1, compress ? num : length);
  if (compress)
    d = d.compressed (from_scm<Rational> (factor));
  return d.smobbed_copy ();
}

namespace
{
Duration const &
duration_arg (SCM x, int pos, char const *fname)
{
  // The caller hands in its own name and the argument's position, so that an error points at that
  // caller and not at this helper.
  return *vo_smob_arg<Duration> (x, pos, fname);
}
} // namespace

VO_DEFINE (vo_duration_log, "vo:duration-log", 1, 0, 0, (SCM dur),
           "Extract the duration log from @var{dur}.")
{
  return scm_from_int (duration_arg (dur, 1, __func__).duration_log ());
}

VO_DEFINE (vo_duration_dot_count, "vo:duration-dot-count", 1, 0, 0, (SCM dur),
           "Extract the dot count from @var{dur}.")
{
  return scm_from_int (duration_arg (dur, 1, __func__).dot_count ());
}

VO_DEFINE (vo_duration_scale, "vo:duration-scale", 1, 0, 0, (SCM dur),
           "Extract the compression factor from @var{dur}."
           "  Return it as a rational.")
{
  // One number, such as 2/3, where vo:duration-factor gives the pair (2 . 3).
  return to_scm (duration_arg (dur, 1, __func__).factor ());
}

VO_DEFINE (vo_duration_factor, "vo:duration-factor", 1, 0, 0, (SCM dur),
           "Extract the compression factor from @var{dur}."
           "  Return it as a pair.")
{
  Rational const f = duration_arg (dur, 1, __func__).factor ();
  return scm_cons (scm_from_int64 (f.num ()), scm_from_int64 (f.den ()));
}

VO_DEFINE (vo_duration_length, "vo:duration-length", 1, 0, 0, (SCM dur),
           "The length of the duration as a @code{moment}.")
{
  return Moment (duration_arg (dur, 1, __func__).get_length ()).smobbed_copy ();
}

VO_DEFINE (vo_duration_2_string, "vo:duration->string", 1, 0, 0, (SCM dur),
           "Convert @var{dur} to a string.")
{
  return vo_string2scm (duration_arg (dur, 1, __func__).to_string ());
}

VO_DEFINE (vo_duration_less_p, "vo:duration<?", 2, 0, 0, (SCM p1, SCM p2),
           "Is @var{p1} shorter than @var{p2}?")
{
  Duration const &a = duration_arg (p1, 1, __func__);
  Duration const &b = duration_arg (p2, 2, __func__);
  // A strict order: when compare () gives 0 the answer is #f.
  return scm_from_bool (Duration::compare (a, b) < 0);
}

VO_DEFINE (vo_intlog2, "vo:intlog2", 1, 0, 0, (SCM d),
           "The 2-logarithm of 1/@var{d}.")
{
  if (!is_scm<int> (d))
    vo_wrong_type_arg (__func__, 1, d, "integer");
  // Without the test that follows, zero and negative numbers would skip the loop and give 0, the
  // answer for 1.
  int n = scm_to_int (d);
  // Score text reaches this: an error of the request, not of the process.
  if (n <= 0)
    vo_misc_error (__func__, "intlog2 with negative argument: ~A",
                   scm_list_1 (d));
  // Integer halving rounds the result down: 8 goes to 4, 2 and 1 and gives 3, 9 also gives 3, and
  // 1 gives 0.
  int log = 0;
  while (n > 1)
    {
      n /= 2;
      log++;
    }
  return scm_from_int (log);
}
