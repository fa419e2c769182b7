/*
 * Gives Scheme code its view of the program options and of the property-access counters. The
 * procedures leave storage to program-option.cc, so declaring and setting an option both end in
 * internal_set_option and get the same treatment of booleans. Help text takes another way: it is
 * hung on the option's symbol here and read back by get_help_string.
 */
#include "program-option.hh"

#include "global-vars.hh"
#include "international.hh"
#include "profile.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"
#include "warn.hh"

VO_DEFINE (vo_add_option, "vo:add-option", 3, 0, 0,
           (SCM sym, SCM val, SCM description),
           "Add a program option @var{sym}.  @var{val} is the default"
           " value and @var{description} is a string description.")
{
  VO_ASSERT_TYPE (vo_is_symbol, sym, 1);
  VO_ASSERT_TYPE (scm_is_string, description, 3);
  // Declaring an option that already has a value replaces that value with the default.
  internal_set_option (sym, val);
  scm_set_object_property_x (
      sym, vo_symbol2scm ("program-option-documentation"), description);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_set_option, "vo:set-option", 1, 1, 0, (SCM var, SCM val),
           "Set a program option to @var{val}, #t when omitted.  An option"
           " named no-@var{x} sets @var{x} to the inverse value.")
{
  VO_ASSERT_TYPE (vo_is_symbol, var, 1);
  if (SCM_UNBNDP (val))
    val = SCM_BOOL_T;

  SCM option = var;
  {
    std::string name = vo_symbol2string (var);
    if (name.compare (0, 3, "no-") == 0)
      {
        // With the value omitted, no-safe becomes safe with #f, since val was #t. Any value other
        // than #t, such as 1, is inverted to #t.
        option = scm_from_utf8_symbol (name.c_str () + 3);
        val = scm_from_bool (!scm_is_eq (val, SCM_BOOL_T));
      }
    // An unknown option draws a warning under the name as written, no- included, and is stored all
    // the same.
    if (!has_option (option))
      warning (_f ("no such internal option: %s", name.c_str ()));
  }
  internal_set_option (option, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_get_option, "vo:get-option", 1, 0, 0, (SCM var),
           "Get the value of program option @var{var}; #f when unset.")
{
  VO_ASSERT_TYPE (vo_is_symbol, var, 1);
  return get_option (var);
}

VO_DEFINE (vo_all_options, "vo:all-options", 0, 0, 0, (),
           "Get an association list of all program options.")
{
  return all_options ();
}

VO_DEFINE (vo_option_usage, "vo:option-usage", 0, 1, 0, (SCM port),
           "Print the program options' help text on @var{port}, the"
           " current output port when omitted.")
{
  if (SCM_UNBNDP (port))
    port = scm_current_output_port ();
  if (!scm_is_true (scm_output_port_p (port)))
    vo_wrong_type_arg (__func__, 1, port, "output port");
  std::string help = get_help_string ();
  scm_display (vo_string2scm (help), port);
  scm_newline (port);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_command_line_options, "vo:command-line-options", 0, 0, 0, (),
           "The program-option pairs gathered at start-up, as text.")
{
  return vo_string2scm (init_scheme_variables_global);
}

VO_DEFINE (vo_command_line_code, "vo:command-line-code", 0, 0, 0, (),
           "The Scheme code gathered at start-up, as text.")
{
  return vo_string2scm (init_scheme_code_global);
}

VO_DEFINE (vo_verbose_output_p, "vo:verbose-output?", 0, 0, 0, (),
           "Is the log level at debug?")
{
  return scm_from_bool (is_loglevel (LEVEL_DEBUG));
}

VO_DEFINE (vo_property_lookup_stats, "vo:property-lookup-stats", 1, 0, 0,
           (SCM sym),
           "The property-access counts of @var{sym}: @code{context},"
           " @code{prob} or @code{grob}; an empty table otherwise.")
{
  Protected_scm *table = nullptr;
  if (scm_is_eq (sym, vo_symbol2scm ("context")))
    table = &context_property_lookup_table;
  else if (scm_is_eq (sym, vo_symbol2scm ("prob")))
    table = &prob_property_lookup_table;
  else if (scm_is_eq (sym, vo_symbol2scm ("grob")))
    table = &grob_property_lookup_table;
  // A table is unbound until its first counted access, so a known name may also give the empty
  // table. A bound one is handed out itself, not as a copy, so later accesses show in it.
  if (table && table->is_bound ())
    return *table;
  return scm_c_make_hash_table (1);
}
