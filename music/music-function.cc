/*
 * Checks the arguments of a music function against its signature, fills in defaults, runs the
 * Scheme procedure and checks what it returns. vo_make_music_function tests that the signature is
 * a proper list of procedures, which call relies on when it applies the predicates. In call,
 * arguments and specs are walked in step while accepted values pile up in reverse. Music that
 * comes out is stamped with the location current when call began.
 */
#include "music-function.hh"

#include "input.hh"
#include "music.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"
#include "vora-imports.hh"

char const *const Music_function::type_p_name_ = "vo:music-function?";

int
Music_function::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Music function ", port);
  scm_write (get_function (), port);
  scm_puts (">", port);
  return 1;
}

namespace Syntax
{
Scm_variable argument_error (module, "argument-error");
Scm_variable music_function_call_error (module, "music-function-call-error");
} // namespace Syntax

namespace
{
// VALUE, stamped with the call's location when it is music; a default is
// copied first, so that the shared one is never changed.
SCM
with_loc (SCM value, Fluid const &location, bool copy)
{
  Music *m = unsmob<Music> (value);
  if (!m)
    return value;
  if (copy)
    {
      // The clone starts out protected from the collector; unprotect_self ends that and gives the
      // cell, which VALUE then holds.
      m = m->clone ();
      value = m->unprotect_self ();
    }
  if (Input const *ip = unsmob<Input> (location))
    {
      m->set_spot (*ip);
      // What the function made without a place of its own happened at
      // the call: its events' messages point there.
      if (!copy)
        locate_unlocated_parts (value, get_property (m, "origin"));
    }
  return value;
}
} // namespace

// DONE holds the accepted values in reverse, COUNT their number with defaults included. Specs left
// over at the end are an error even when optional: with one optional spec an empty ARGS fails,
// while a single unspecified value that its predicate refuses takes the default.
SCM
Music_function::call (SCM args)
{
  Fluid const location;
  SCM const signature = get_signature ();
  SCM specs = SCM_CDR (signature);
  SCM done = SCM_EOL;
  int count = 0;
  while (scm_is_pair (args))
    {
      SCM arg = SCM_CAR (args);
      if (!scm_is_pair (specs))
        scm_wrong_num_args (self_cell ());
      SCM spec = SCM_CAR (specs);
      if (scm_is_pair (spec))
        {
          // The grammar hands an omitted argument over as its default, which
          // may be one its predicate refuses (#f for an optional pitch).
          if (scm_is_true (scm_call_1 (SCM_CAR (spec), arg))
              || scm_is_eq (arg, SCM_CDR (spec)))
            {
              done = scm_cons (arg, done), count++;
              specs = SCM_CDR (specs);
              args = SCM_CDR (args);
              continue;
            }
          // A refused argument gives up the whole run of optional specs, not just this one. With
          // the specs (number? . 1), (string? . "x") and music?, a music argument puts 1 and "x"
          // into DONE and is then tested against music?. Only an omission mark is used up here.
          if (SCM_UNBNDP (arg) || scm_is_eq (arg, SCM_UNSPECIFIED))
            args = SCM_CDR (args);
          for (; scm_is_pair (specs) && scm_is_pair (SCM_CAR (specs));
               specs = SCM_CDR (specs))
            done = scm_cons (with_loc (SCM_CDAR (specs), location, true), done),
            count++;
          continue;
        }
      if (scm_is_false (scm_call_1 (spec, arg)))
        {
          // The position counts filled-in defaults too. The procedure is not run after this: the
          // caller gets a copy of the result's default, or #f when the signature has none.
          Syntax::argument_error (scm_from_int (count + 1), spec, arg);
          SCM result = SCM_CAR (signature);
          return scm_is_pair (result) ? with_loc (SCM_CDR (result), location, true)
                                      : SCM_BOOL_F;
        }
      done = scm_cons (arg, done), count++;
      specs = SCM_CDR (specs);
      args = SCM_CDR (args);
    }
  if (scm_is_pair (specs))
    scm_wrong_num_args (self_cell ());

  // DONE consists of cells made here, so it can be reversed in place without changing ARGS.
  SCM result = scm_apply_0 (get_function (), scm_reverse_x (done, SCM_EOL));
  SCM pred = SCM_CAR (signature);
  if (scm_is_pair (pred))
    pred = SCM_CAR (pred);
  if (scm_is_true (scm_call_1 (pred, result)))
    return with_loc (result, location, false);
  return Syntax::music_function_call_error (self_cell (), result);
}

VO_DEFINE (vo_make_music_function, "vo:make-music-function", 2, 0, 0,
           (SCM signature, SCM func),
           "Make a function to process music, to be used for the parser."
           "  @var{func} is the function, and @var{signature} describes its"
           " arguments.  @var{signature}'s cdr is a list containing either"
           " @code{vo:music?} predicates or other type predicates.  Its car"
           " is the syntax function to call.")
{
  // scm_ilength gives -1 for a dotted or circular list, so the loop below is sure to end.
  if (scm_ilength (signature) < 0)
    vo_wrong_type_arg (__func__, 1, signature, "list");
  if (!scm_is_true (scm_procedure_p (func)))
    vo_wrong_type_arg (__func__, 2, func, "procedure");
  // Position 0 is the result's element, so the arguments count from 1.
  int pos = 0;
  for (SCM s = signature; scm_is_pair (s); s = SCM_CDR (s), pos++)
    {
      SCM pred = SCM_CAR (s);
      if (scm_is_pair (pred))
        pred = SCM_CAR (pred);
      if (!scm_is_true (scm_procedure_p (pred)))
        vo_wrong_type_arg ("music-function", pos, s,
                           "music function predicate", false);
    }
  return Music_function::make (signature, func);
}

VO_DEFINE (vo_music_function_signature, "vo:music-function-signature", 1, 0, 0,
           (SCM x), "Return the function signature inside @var{x}.")
{
  return vo_smob_arg<Music_function> (x, 1, __func__)->get_signature ();
}

VO_DEFINE (vo_music_function_extract, "vo:music-function-extract", 1, 0, 0,
           (SCM x), "Return the Scheme function inside @var{x}.")
{
  return vo_smob_arg<Music_function> (x, 1, __func__)->get_function ();
}
