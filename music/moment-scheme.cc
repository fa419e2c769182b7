/*
 * Makes moments available to Scheme, with a constructor that takes one to four numbers,
 * arithmetic, comparison and access to the parts. The arithmetic primitives check both arguments
 * through moment_arg, apply the C++ operators and return a new smob, leaving their arguments
 * unchanged. Multiplication, division and modulo use just the main part of the second moment. A
 * few helpers serve C++ code that holds moments as SCM values.
 */
#include "moment.hh"

#include "smobs.hh"
#include "vora-guile-macros.hh"

char const *const Moment::type_p_name_ = "vo:moment?";

SCM
Moment::equal_p (SCM a, SCM b)
{
  // compare gives 0 for equal moments, hence the negation. The grace parts count too, so moments
  // with the same main part may still differ. Both arguments must hold a Moment, since the
  // pointers are not tested.
  return scm_from_bool (!compare (*unsmob<Moment> (a), *unsmob<Moment> (b)));
}

int
Moment::print_smob (SCM port, scm_print_state *) const
{
  scm_display (vo_string2scm ("#<Mom " + to_string () + ">"), port);
  return 1;
}

// The result is a copy, so fallback may be a temporary. A plain Scheme number is not converted; it
// gives the fallback like other values that hold no moment.
Moment
robust_scm2moment (SCM v, Moment const &fallback)
{
  Moment const *m = unsmob<Moment> (v);
  return m ? *m : fallback;
}

// Neither argument is checked, which keeps a search cheap but requires that both hold moments.
bool
moment_less (SCM a, SCM b)
{
  return *unsmob<Moment> (a) < *unsmob<Moment> (b);
}

// The number of arguments picks the form: 3/4 alone is a main timing, 3/4 and -1/8 add a grace
// timing, 3 and 4 mean 3/4, and 3, 4, -1, 8 mean main 3/4 with grace -1/8.
VO_DEFINE (vo_make_moment, "vo:make-moment", 1, 3, 0,
           (SCM m, SCM g, SCM gn, SCM gd),
           "Create the moment with rational main timing @var{m}, and"
           " optional grace timing @var{g}.\n"
           "\n"
           "A @dfn{moment} is a point in musical time.  It consists of a pair"
           " of rationals (@var{m},@tie{}@var{g}), where @var{m} is the timing"
           " for the main notes, and @var{g} the timing for grace notes.  In"
           " absence of grace notes, @var{g}@tie{}is zero.\n"
           "\n"
           "For compatibility reasons, it is possible to write two numbers"
           " specifying numerator and denominator instead of the rationals."
           "  These forms cannot be mixed, and the two-argument form is"
           " disambiguated by the sign of the second argument: if it is"
           " positive, it can only be a denominator and not a grace timing.")
{
  // This test comes before the forms are told apart; those that build a fraction from m then
  // demand an integer as well.
  if (!is_scm<Rational> (m))
    vo_wrong_type_arg (__func__, 1, m, "rational");
  if (SCM_UNBNDP (g))
    return Moment (from_scm<Rational> (m)).smobbed_copy ();

  if (SCM_UNBNDP (gn))
    {
      if (!is_scm<Rational> (g))
        vo_wrong_type_arg (__func__, 2, g, "rational");
      // Zero counts as a grace timing, so 1/2 and 0 give main part 1/2 without grace, and a zero
      // denominator cannot arise in the two-argument form.
      if (from_scm<Rational> (g).sign () <= 0)
        return Moment (from_scm<Rational> (m), from_scm<Rational> (g))
          .smobbed_copy ();
      // A positive second argument can only be a denominator.
      if (!is_scm<int64_t> (m))
        vo_wrong_type_arg (__func__, 1, m, "integer");
      // A positive fraction such as 1/8 passed the rational test above, but it cannot serve as a
      // denominator and is refused here.
      if (!is_scm<int64_t> (g))
        vo_wrong_type_arg (__func__, 2, g, "integer");
      return Moment (Rational (scm_to_int64 (m), scm_to_int64 (g)))
        .smobbed_copy ();
    }

  // Once gn is given, g is read as the denominator of m whatever its sign; the sign rule belongs
  // to two arguments only.
  if (!is_scm<int64_t> (m))
    vo_wrong_type_arg (__func__, 1, m, "integer");
  if (!is_scm<int64_t> (g))
    vo_wrong_type_arg (__func__, 2, g, "integer");
  if (!is_scm<int64_t> (gn))
    vo_wrong_type_arg (__func__, 3, gn, "integer");
  // Without gd the grace timing is the whole number gn: 3, 4, -1 gives main part 3/4 and grace
  // part -1.
  int64_t den = 1;
  if (!SCM_UNBNDP (gd))
    {
      if (!is_scm<int64_t> (gd))
        vo_wrong_type_arg (__func__, 4, gd, "integer");
      den = scm_to_int64 (gd);
    }
  return Moment (Rational (scm_to_int64 (m), scm_to_int64 (g)),
                 Rational (scm_to_int64 (gn), den))
    .smobbed_copy ();
}

namespace
{
Moment const &
moment_arg (SCM x, int pos, char const *fname)
{
  // The reference leads into the smob itself, which is why the operators below work on copies of
  // the left operand.
  return *vo_smob_arg<Moment> (x, pos, fname);
}
} // namespace

VO_DEFINE (vo_moment_add, "vo:moment-add", 2, 0, 0, (SCM a, SCM b),
           "Add two moments.")
{
  Moment const &ma = moment_arg (a, 1, __func__);
  Moment const &mb = moment_arg (b, 2, __func__);
  // The parts are added separately: main 1/4 with grace -1/8, plus main 1/4, gives main 1/2 and
  // still grace -1/8.
  return (ma + mb).smobbed_copy ();
}

VO_DEFINE (vo_moment_sub, "vo:moment-sub", 2, 0, 0, (SCM a, SCM b),
           "Subtract two moments.")
{
  Moment const &ma = moment_arg (a, 1, __func__);
  Moment const &mb = moment_arg (b, 2, __func__);
  return (ma - mb).smobbed_copy ();
}

VO_DEFINE (vo_moment_mul, "vo:moment-mul", 2, 0, 0, (SCM a, SCM b),
           "Multiply two moments.")
{
  Moment const &ma = moment_arg (a, 1, __func__);
  Moment const &mb = moment_arg (b, 2, __func__);
  // The factor scales both parts of a, and the grace part of b has no effect: main 1/2 with grace
  // -1/8, times main 1/2, is main 1/4 with grace -1/16.
  return (ma * mb.main_part_).smobbed_copy ();
}

VO_DEFINE (vo_moment_div, "vo:moment-div", 2, 0, 0, (SCM a, SCM b),
           "Divide two moments.")
{
  Moment const &ma = moment_arg (a, 1, __func__);
  Moment const &mb = moment_arg (b, 2, __func__);
  // Dividing by main part 1/2 doubles both parts of a, so main 1/4 with grace -1/8 becomes main
  // 1/2 with grace -1/4.
  return (ma / mb.main_part_).smobbed_copy ();
}

VO_DEFINE (vo_moment_mod, "vo:moment-mod", 2, 0, 0, (SCM a, SCM b),
           "Modulo of two moments.")
{
  Moment const &ma = moment_arg (a, 1, __func__);
  Moment const &mb = moment_arg (b, 2, __func__);
  // Each part of a is reduced by the main part of b, so main 5/4 modulo 1 leaves 1/4.
  return (ma % mb.main_part_).smobbed_copy ();
}

VO_DEFINE (vo_moment_less_p, "vo:moment<?", 2, 0, 0, (SCM a, SCM b),
           "Compare two moments.")
{
  Moment const &ma = moment_arg (a, 1, __func__);
  Moment const &mb = moment_arg (b, 2, __func__);
  // This is the same order that moment_less uses, but here with checked arguments.
  return scm_from_bool (ma < mb);
}

VO_DEFINE (vo_moment_main, "vo:moment-main", 1, 0, 0, (SCM mom),
           "Extract main timing as a rational number from @var{mom}.")
{
  // The result is one Scheme rational; the next two primitives return numerator and denominator as
  // separate integers.
  return to_scm (moment_arg (mom, 1, __func__).main_part_);
}

VO_DEFINE (vo_moment_main_numerator, "vo:moment-main-numerator", 1, 0, 0,
           (SCM mom), "Extract numerator from main timing.")
{
  return scm_from_int64 (moment_arg (mom, 1, __func__).main_part_.num ());
}

VO_DEFINE (vo_moment_main_denominator, "vo:moment-main-denominator", 1, 0, 0,
           (SCM mom), "Extract denominator from main timing.")
{
  return scm_from_int64 (moment_arg (mom, 1, __func__).main_part_.den ());
}

VO_DEFINE (vo_moment_grace, "vo:moment-grace", 1, 0, 0, (SCM mom),
           "Extract grace timing as a rational number from @var{mom}.")
{
  return to_scm (moment_arg (mom, 1, __func__).grace_part_);
}

VO_DEFINE (vo_moment_grace_numerator, "vo:moment-grace-numerator", 1, 0, 0,
           (SCM mom), "Extract numerator from grace timing.")
{
  return scm_from_int64 (moment_arg (mom, 1, __func__).grace_part_.num ());
}

VO_DEFINE (vo_moment_grace_denominator, "vo:moment-grace-denominator", 1, 0,
           0, (SCM mom), "Extract denominator from grace timing.")
{
  return scm_from_int64 (moment_arg (mom, 1, __func__).grace_part_.den ());
}
