/*
 * Fits the values read by the grammar to the predicates of the Scheme functions they are passed
 * to. check_scheme_arg collects arguments and marks a failed call, and the two variant functions
 * try other readings of a string, key or word until the predicate takes one. loc_on_copy gives a
 * stored definition a place of its own at each use. Predicates run through parser_accepts, where
 * an error inside the predicate counts as a refusal.
 */
#include "argument-matching.hh"

#include "book.hh"
#include "context-def-seam.hh"
#include "context-mod.hh"
#include "music-helpers.hh"
#include "music.hh"
#include "output-def.hh"
#include "score.hh"
#include "vora-guile.hh"

#include <string>

namespace
{
bool
is_letter (unsigned char c)
{
  // Characters beyond ASCII consist in UTF-8 of bytes from 128 up, so each of their bytes passes
  // as a letter. The parameter is unsigned so that these bytes do not turn negative.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}

bool
accepts (SCM pred, SCM x)
{
  return parser_accepts (nullptr, Input (), pred, x);
}

// Releases the protection a clone starts with.
template <class T>
SCM
released (T *copy)
{
  return copy->unprotect_self ();
}
} // namespace

SCM
check_scheme_arg (Vora_parser *parser, Input const &location, SCM arg,
                  SCM args, SCM pred, SCM shown)
{
  SCM result;
  if (!SCM_UNBNDP (arg))
    {
      result = scm_cons (arg, args);
      if (parser_accepts (parser, location, pred, arg))
        return result;
    }
  else
    result = scm_cons (shown, args);

  // The list is closed with () for the time of the report, so that its length gives the position.
  // With ARGS (b a) and a rejected c, the result (c b a) has length 3, the error names argument 3,
  // and the list then ends as (c b a . #f). If ARGS is not empty, its own last pair is changed, so
  // the caller's list shows the mark too.
  SCM const last = scm_last_pair (result);
  scm_set_cdr_x (last, SCM_EOL);
  if (SCM_UNBNDP (shown))
    shown = arg;
  SCM const position = scm_from_long (scm_ilength (result));
  parser_call_syntax (parser, override_location (parser, location),
                      "argument-error", scm_list_3 (position, pred, shown));
  scm_set_cdr_x (last, SCM_BOOL_F);
  return result;
}

SCM
loc_on_copy (Vora_parser *parser, Input const &location, SCM value)
{
  // Immediates are not heap objects, so none of the types below can match them.
  if (SCM_IMP (value))
    return value;
  Input const where = override_location (parser, location);
  if (Music const *m = unsmob<Music> (value))
    {
      // The clone stays protected until it has its location; released then hands it to the
      // collector, and the returned value is what keeps it alive.
      Music *copy = m->clone ();
      copy->set_spot (where);
      return released (copy);
    }
  if (Book const *b = unsmob<Book> (value))
    {
      Book *copy = b->clone ();
      if (Input *origin = copy->origin ())
        *origin = where;
      return released (copy);
    }
  if (Output_def const *d = unsmob<Output_def> (value))
    {
      Output_def *copy = d->clone ();
      copy->origin () = where;
      return released (copy);
    }
  if (Score const *s = unsmob<Score> (value))
    {
      Score *copy = s->clone ();
      if (Input *origin = copy->origin ())
        *origin = where;
      return released (copy);
    }
  if (context_def_seam.installed () && context_def_seam.is_context_def (value))
    {
      SCM const copy = context_def_seam.clone (value);
      context_def_seam.set_origin (copy, where);
      return copy;
    }
  if (Context_mod const *mod = unsmob<Context_mod> (value))
    return mod->smobbed_copy ();
  return value;
}

SCM
try_string_variants (SCM pred, SCM value)
{
  if (accepts (pred, value))
    return value;
  // A key has just one other reading, the list that holds it; it is not split or converted.
  if (is_key (value))
    {
      SCM const list = scm_list_1 (value);
      return accepts (pred, list) ? list : SCM_UNDEFINED;
    }
  if (!scm_is_string (value))
    return SCM_UNDEFINED;
  SCM const sym = scm_string_to_symbol (value);
  SCM const list = scm_list_1 (sym);
  // The list goes before the bare symbol, so a predicate that takes both receives the list.
  if (accepts (pred, list))
    return list;
  return accepts (pred, sym) ? sym : SCM_UNDEFINED;
}

bool
is_regular_identifier (SCM value, bool multiple)
{
  if (!scm_is_string (value))
    return false;
  std::string const text = vo_scm2string (value);
  // True right after a letter, which is the only place where a separator or the end may stand. So
  // "a-b" passes, while "a--b", "-a", "a-" and the empty string fail.
  bool after_letter = false;
  for (unsigned char const c : text)
    {
      if (is_letter (c))
        after_letter = true;
      else if (after_letter
               && (c == '-' || c == '_' || (multiple && (c == '.' || c == ','))))
        after_letter = false;
      else
        return false;
    }
  return after_letter;
}

SCM
try_word_variants (SCM pred, SCM value)
{
  if (accepts (pred, value))
    return value;
  if (!is_regular_identifier (value, true))
    return SCM_UNDEFINED;
  SCM list = SCM_EOL;
  {
    std::string const text = vo_scm2string (value);
    size_t start = 0;
    // The loop runs one step past the last byte to store the final part. For "a.b" the list
    // becomes ("b" "a"), and the next loop turns it round into the symbols (a b).
    for (size_t i = 0; i <= text.size (); i++)
      if (i == text.size () || text[i] == '.' || text[i] == ',')
        {
          list = scm_cons (vo_string2scm (text.substr (start, i - start)),
                           list);
          start = i + 1;
        }
  }
  SCM symbols = SCM_EOL;
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    symbols = scm_cons (scm_string_to_symbol (scm_car (s)), symbols);
  if (accepts (pred, symbols))
    return symbols;
  // An accepted word has at least one letter, so the symbol list has a first pair here.
  if (scm_is_null (scm_cdr (symbols)) && accepts (pred, scm_car (symbols)))
    return scm_car (symbols);
  return SCM_UNDEFINED;
}
