// Program options: the run-wide settings declared by the data files, and
// the flags mirrored from the boolean ones.
#ifndef PROGRAM_OPTION_HH
#define PROGRAM_OPTION_HH

#include <libguile.h>

#include <string>

extern bool profile_property_accesses;
extern bool parse_protect_global;
extern bool do_internal_type_checking_global;
extern bool parsed_objects_should_be_dead;
extern bool strict_infinity_checking;
extern bool debug_skylines;
extern bool debug_page_breaking_scoring;
extern bool relative_includes;
extern bool music_strings_to_paths;
// be_safe_global: global-vars.hh; warning_as_error: warn.hh.

// Stores VALUE under the option SYM, normalising and mirroring the
// boolean options.  Creates the table when there is none.
void internal_set_option (SCM sym, SCM value);
// Whether the table has an entry for SYM.
bool has_option (SCM sym);
// The value of option NAME, #f when there is none.
SCM get_option (SCM sym);
// True when option NAME holds #t.
bool get_program_option (const char *name);
// The name of the symbol in option "backend".
std::string get_output_backend_name ();
std::string get_help_string ();
// The options as an association list, '() before the first declaration.
SCM all_options ();

#endif
