/*
 * Keeps the registry of translator definitions and opens it to Scheme. One table leads from a name
 * to its creator, the other from a creator back to its name and description, and
 * add_translator_creator fills both together. The first reset for a request saves the contents,
 * and each later one rebuilds both tables from that copy, so registrations made during one request
 * do not reach the next.
 */
#include "translator-creator.hh"

#include "context.hh"
#include "entry-internal.hh"
#include "scm-hash.hh"
#include "translator.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"
#include "international.hh"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Applies the stored allocation function to the context. A new translator is protected from the
// collector; that ends here, so the caller has to hold the result.
SCM
Translator_creator::call (SCM context)
{
  Context *c = unsmob<Context> (context);
  if (!c)
    vo_throw_wrong_type ("call", 1, context, vo_string2scm ("Context"), false);
  return alloc_ (c)->unprotect_self ();
}

SCM
make_translator_creator (Translator *(*alloc) (Context *))
{
  return (new Translator_creator (alloc))->unprotect_self ();
}

namespace
{
Protected_scm global_translator_dict;
// The keys are weak, so this table alone does not keep a creator alive. While a creator is
// registered, the table by name holds it.
Protected_scm global_translator_dict_rev;
// The registrations of start-up: (name creator . description) ...
Protected_scm start_registrations (SCM_EOL);
bool saved = false;

// Gives the pair (name . description) of a creator. An absent table and an unknown creator both
// leave #f, which ends in a type error that names the Scheme procedure FNAME.
SCM
dict_rev_get (SCM creator, char const *fname)
{
  SCM entry = SCM_BOOL_F;
  if (global_translator_dict_rev.is_bound ())
    entry = scm_hashq_ref (global_translator_dict_rev, creator, SCM_BOOL_F);
  if (!scm_is_pair (entry))
    vo_throw_wrong_type (fname, 1, creator,
                         vo_string2scm ("translator definition"), false);
  return entry;
}

// Its constructor hands over the restoring function when the program starts, before any request.
Request_reset_adder const reset_adder (restore_translator_registry);
} // namespace

// A name registered again gets the new creator. The old creator keeps its entry in the reverse
// table as long as something else holds it, so its name and description can still be asked for.
void
add_translator_creator (SCM creator, SCM name, SCM description)
{
  // Both tables are made together, so testing this one answers for the other as well.
  if (!global_translator_dict.is_bound ())
    {
      global_translator_dict = Scheme_hash_table::make_smob ();
      global_translator_dict_rev
        = scm_make_weak_key_hash_table (scm_from_int (119));
    }
  Scheme_hash_table::unsmob (global_translator_dict)->set (name, creator);
  scm_hashq_set_x (global_translator_dict_rev, creator,
                   scm_cons (name, description));
}

// An unknown name gives a warning and #f, which make_translator passes on without a second
// message. To ask silently, use is_translator_name.
SCM
get_translator_creator (SCM name)
{
  SCM creator = SCM_BOOL_F;
  if (global_translator_dict.is_bound ()
      && Scheme_hash_table::unsmob (global_translator_dict)
           ->try_retrieve (name, &creator))
    return creator;
  warning (_f ("unknown translator: `%s'",
               scm_is_symbol (name) ? vo_symbol2string (name).c_str ()
                                    : vo_scm_write_string (name).c_str ()));
  return SCM_BOOL_F;
}

bool
is_translator_name (SCM name)
{
  SCM creator = SCM_BOOL_F;
  return global_translator_dict.is_bound ()
         && Scheme_hash_table::unsmob (global_translator_dict)
              ->try_retrieve (name, &creator);
}

SCM
get_all_translators ()
{
  if (!global_translator_dict.is_bound ())
    return SCM_EOL;
  // By name, so that the list does not depend on hashing.
  std::vector<std::pair<std::string, SCM>> entries;
  for (SCM s = Scheme_hash_table::unsmob (global_translator_dict)->to_alist ();
       scm_is_pair (s); s = SCM_CDR (s))
    entries.emplace_back (vo_symbol2string (SCM_CAAR (s)), SCM_CDAR (s));
  std::sort (entries.begin (), entries.end (),
             [] (auto const &a, auto const &b) { return a.first < b.first; });
  SCM result = SCM_EOL;
  // Consing from the back gives ascending order: for a, b, c it adds c, then b, then a, and the
  // list is (a b c).
  for (auto i = entries.rbegin (); i != entries.rend (); ++i)
    result = scm_cons (i->second, result);
  return result;
}

void
save_translator_registry ()
{
  SCM regs = SCM_EOL;
  if (global_translator_dict.is_bound ())
    for (SCM s = Scheme_hash_table::unsmob (global_translator_dict)->to_alist ();
         scm_is_pair (s); s = SCM_CDR (s))
      {
        SCM const rev
          = scm_hashq_ref (global_translator_dict_rev, SCM_CDAR (s), SCM_BOOL_F);
        // Each entry is (name creator . description), the shape that restore_translator_registry
        // takes apart with caar, cadar and cddar. Both have to change together.
        regs = scm_cons (scm_cons2 (SCM_CAAR (s), SCM_CDAR (s),
                                    scm_is_pair (rev) ? SCM_CDR (rev) : SCM_EOL),
                         regs);
      }
  start_registrations = regs;
  saved = true;
}

void
restore_translator_registry ()
{
  // Only the first call saves; a later save would also take in what a request has registered.
  if (!saved)
    {
      // The first request finds the registry as start-up left it.
      save_translator_registry ();
      return;
    }
  // New tables drop the names a request added, and the loop below gives a start-up name that was
  // redefined its first creator again.
  global_translator_dict = Scheme_hash_table::make_smob ();
  global_translator_dict_rev
    = scm_make_weak_key_hash_table (scm_from_int (119));
  for (SCM s = start_registrations; scm_is_pair (s); s = SCM_CDR (s))
    add_translator_creator (scm_cadar (s), SCM_CAAR (s), scm_cddar (s));
}

VO_DEFINE (vo_register_translator, "vo:register-translator", 2, 1, 0,
           (SCM creator, SCM name, SCM description),
           "Register a translator @var{creator} (usually a descriptive alist"
           " or a function/closure returning one when given a context"
           " argument) with the given symbol @var{name} and the given"
           " @var{description} alist.")
{
  // An empty list is not a pair, so it is refused here as a creator.
  if (!vo_is_procedure (creator) && !scm_is_pair (creator))
    vo_throw_wrong_type (__func__, 1, creator,
                         vo_string2scm ("translator creator"));
  VO_ASSERT_TYPE (vo_is_symbol, name, 2);
  // An optional argument that was left out arrives unbound. It is stored as an empty list, so that
  // the description can always be read as an alist.
  if (SCM_UNBNDP (description))
    description = SCM_EOL;
  else
    VO_ASSERT_TYPE (vo_is_list, description, 3);
  add_translator_creator (creator, name, description);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_translator_name, "vo:translator-name", 1, 0, 0, (SCM creator),
           "Return the type name of the translator definition @var{creator}."
           "  The name is a symbol.")
{
  return SCM_CAR (dict_rev_get (creator, "vo_translator_name"));
}

VO_DEFINE (vo_translator_description, "vo:translator-description", 1, 0, 0,
           (SCM creator),
           "Return an alist of properties of translator definition"
           " @var{creator}.")
{
  return SCM_CDR (dict_rev_get (creator, "vo_translator_description"));
}

VO_DEFINE (vo_get_all_translators, "vo:get-all-translators", 0, 0, 0, (),
           "Return a list of all translator objects that may be"
           " instantiated.")
{
  return get_all_translators ();
}

VO_DEFINE (vo_translator_context, "vo:translator-context", 1, 0, 0,
           (SCM trans),
           "Return the context of the translator object @var{trans}.")
{
  VO_ASSERT_SMOB (Translator, trans, 1);
  Context *c = unsmob<Translator> (trans)->context ();
  // A translator without a context gives #f, not an error.
  return c ? c->self_cell () : SCM_BOOL_F;
}
