/*
 * Keeps the program options in one hash table keyed by symbol and copies most of the boolean ones
 * into C++ flags, which code can test without a look-up. Writes go through internal_set_option, so
 * table and flag change together; assigning a flag directly would leave the table behind. The
 * first write makes the table, and readers that find it unbound answer as for an empty one.
 */
#include "program-option.hh"

#include "global-vars.hh"
#include "international.hh"
#include "protected-scm.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <vector>

// These values hold until the matching option is set; only parse_protect_global starts out true.
bool profile_property_accesses = false;
bool parse_protect_global = true;
bool do_internal_type_checking_global = false;
bool parsed_objects_should_be_dead = false;
bool strict_infinity_checking = false;
bool debug_skylines = false;
bool debug_page_breaking_scoring = false;
bool relative_includes = false;
bool music_strings_to_paths = false;

namespace
{
// Made by the first declaration or setting.
Protected_scm option_hash;

// The options kept boolean, with their flags (none for one of them).
struct Boolean_option
{
  const char *name;
  bool *flag;
};
const Boolean_option boolean_options[] = {
    {"profile-property-accesses", &profile_property_accesses},
    {"protected-scheme-parsing", &parse_protect_global},
    {"check-internal-types", &do_internal_type_checking_global},
    {"debug-gc-assert-parsed-dead", &parsed_objects_should_be_dead},
    {"safe", &be_safe_global},
    {"strict-infinity-checking", &strict_infinity_checking},
    {"debug-skylines", &debug_skylines},
    {"debug-property-callbacks", nullptr},
    {"debug-page-breaking-scoring", &debug_page_breaking_scoring},
    {"relative-includes", &relative_includes},
    {"warning-as-error", &warning_as_error},
    {"music-strings-to-paths", &music_strings_to_paths},
};

SCM
option_table ()
{
  if (!option_hash.is_bound ())
    option_hash = scm_c_make_hash_table (11);
  return option_hash;
}

// The written form of VAL, as the data files spell it.
std::string
scm_to_option_string (SCM val)
{
  SCM var = scm_module_variable (scm_c_resolve_module ("vora"),
                                 scm_from_utf8_symbol ("scm->string"));
  // The converter may be undefined or return something other than a string; either way the plain
  // written form is used instead.
  if (scm_is_true (var) && scm_is_true (scm_variable_bound_p (var)))
    {
      SCM str = scm_call_1 (scm_variable_ref (var), val);
      if (scm_is_string (str))
        return vo_scm2string (str);
    }
  return vo_scm_write_string (val);
}
} // namespace

void
internal_set_option (SCM sym, SCM value)
{
  std::string name = scm_is_symbol (sym) ? vo_symbol2string (sym) : "";
  // Only #t counts as true: setting safe to 1 stores #f and clears be_safe_global.
  bool flag = scm_is_eq (value, SCM_BOOL_T);
  // The caller's value is dropped in favour of vorantel_datadir, which setup_paths must have
  // filled in before.
  if (name == "datadir")
    value = vo_string2scm (vorantel_datadir);
  else
    for (const Boolean_option &option : boolean_options)
      if (name == option.name)
        {
          value = scm_from_bool (flag);
          if (option.flag)
            *option.flag = flag;
          break;
        }
  scm_hashq_set_x (option_table (), sym, value);
}

bool
has_option (SCM sym)
{
  // Asking for the handle tells an option stored as #f from one with no entry, which get_option
  // cannot.
  return option_hash.is_bound ()
         && scm_is_true (scm_hashq_get_handle (option_hash, sym));
}

SCM
get_option (SCM sym)
{
  if (!option_hash.is_bound ())
    return SCM_BOOL_F;
  return scm_hashq_ref (option_hash, sym, SCM_BOOL_F);
}

bool
get_program_option (const char *name)
{
  return scm_is_eq (get_option (scm_from_utf8_symbol (name)), SCM_BOOL_T);
}

std::string
get_output_backend_name ()
{
  SCM backend = get_option (vo_symbol2scm ("backend"));
  if (!scm_is_symbol (backend))
    scm_wrong_type_arg_msg ("get_output_backend_name", 0, backend, "symbol");
  return vo_symbol2string (backend);
}

SCM
all_options ()
{
  if (!option_hash.is_bound ())
    return SCM_EOL;
  // Guile's cons receives each key and value, giving (symbol . value) pairs in no fixed order.
  SCM cons = scm_variable_ref (scm_c_public_lookup ("guile", "cons"));
  return scm_hash_map_to_list (cons, option_hash);
}

std::string
get_help_string ()
{
  const size_t help_indent = 30;
  SCM doc_key = vo_symbol2scm ("program-option-documentation");
  std::vector<std::string> items;
  for (SCM s = all_options (); scm_is_pair (s); s = scm_cdr (s))
    {
      SCM sym = scm_caar (s);
      std::string spec = "  " + vo_symbol2string (sym) + " ("
                         + scm_to_option_string (scm_cdar (s)) + ")";
      // Leaves at least five blanks before the help: 25 characters are padded to 30, while 26 make
      // 31 and send the help to the next line.
      if (spec.length () + 5 > help_indent)
        spec += "\n" + std::string (help_indent, ' ');
      else
        spec.resize (help_indent, ' ');

      SCM doc = scm_object_property (sym, doc_key);
      std::string help = scm_is_string (doc) ? vo_scm2string (doc) : "";
      std::string indented;
      for (char c : help)
        {
          indented += c;
          if (c == '\n')
            indented += std::string (help_indent, ' ');
        }
      items.push_back (spec + indented + "\n");
    }
  // Items begin with two blanks and the option name, so sorting the finished text sorts by name.
  std::sort (items.begin (), items.end ());

  std::string help = _ ("Options supported by `vo:set-option':") + "\n\n";
  for (const std::string &item : items)
    help += item;
  return help;
}
