/*
 * Keeps one hash table from interface symbols to lists of symbol, description and property names.
 * Class registrations and the Scheme function both end in internal_add_interface, which creates
 * the table when needed. The first reset copies the table and later resets refill it from that
 * copy, so additions made in between vanish. The property check reads the same table to find out
 * whether an interface of a grob declares a property.
 */
#include "grob-interface.hh"

#include "entry-internal.hh"
#include "grob.hh"
#include "international.hh"
#include "std-string.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

namespace
{
Protected_scm all_ifaces;
// The table as start-up left it; each request starts from it again.
Protected_scm baseline;

// Fold step that conses each table entry onto an association list; the value lists are shared, not
// copied.
SCM
collect_entry (void *, SCM key, SCM value, SCM entries)
{
  return scm_acons (key, value, entries);
}

void
restore_interfaces ()
{
  if (!all_ifaces.is_bound ())
    return;
  if (!baseline.is_bound ())
    {
      baseline = scm_internal_hash_fold (collect_entry, nullptr, SCM_EOL,
                                        all_ifaces);
      return;
    }
  // The table is refilled in place, so references handed out by vo_all_grob_interfaces stay
  // current.
  scm_hash_clear_x (all_ifaces);
  for (SCM s = baseline; scm_is_pair (s); s = scm_cdr (s))
    scm_hashq_set_x (all_ifaces, scm_caar (s), scm_cdar (s));
}

void
init_request_reset ()
{
  add_request_reset (restore_interfaces);
}
Scm_init_func_adder const request_reset_adder (init_request_reset);
} // namespace

SCM
add_interface (char const *cxx_name, char const *description,
               char const *variables)
{
  std::string suffix ("-interface");
  std::string lispy = camel_case_to_lisp_identifier (cxx_name);
  // The suffix is added only where it is missing, so "foo" becomes "foo-interface" and
  // "foo-interface" stays as it is.
  if (!lispy.ends_with (suffix))
    lispy += suffix;
  SCM s = scm_from_utf8_symbol (lispy.c_str ());
  internal_add_interface (s, scm_from_utf8_string (description),
                          parse_symbol_list (variables));
  return s;
}

// Adding a symbol again replaces its former entry.
void
internal_add_interface (SCM symbol, SCM description, SCM properties)
{
  if (!all_ifaces.is_bound ())
    all_ifaces = scm_c_make_hash_table (59);
  scm_hashq_set_x (all_ifaces, symbol,
                   scm_list_3 (symbol, description, properties));
}

VO_DEFINE (vo_all_grob_interfaces, "vo:all-grob-interfaces", 0, 0, 0, (),
           "Return the hash table of all grob interfaces.")
{
  if (!all_ifaces.is_bound ())
    all_ifaces = scm_c_make_hash_table (59);
  return all_ifaces;
}

VO_DEFINE (vo_add_interface, "vo:add-interface", 3, 0, 0,
           (SCM iface, SCM desc, SCM props),
           "Add the grob interface @var{iface} with the description"
           " @var{desc} and the property list @var{props}.")
{
  VO_ASSERT_TYPE (vo_is_symbol, iface, 1);
  VO_ASSERT_TYPE (scm_is_string, desc, 2);
  VO_ASSERT_TYPE (vo_is_list, props, 3);
  internal_add_interface (iface, desc, props);
  return SCM_UNSPECIFIED;
}

// One declaring interface is enough. An interface missing from the table is reported and passed
// over, and the search goes on with the rest.
void
check_interfaces_for_property (Grob const *g, SCM property)
{
  if (scm_is_eq (property, vo_symbol2scm ("meta")))
    return;
  SCM table = vo_all_grob_interfaces ();
  for (SCM ifs = g->interfaces (); scm_is_pair (ifs); ifs = scm_cdr (ifs))
    {
      SCM iface = scm_hashq_ref (table, scm_car (ifs), SCM_BOOL_F);
      if (scm_is_false (iface))
        {
          programming_error (_f ("Unknown interface `%s'",
                                 vo_symbol2string (scm_car (ifs)).c_str ()));
          continue;
        }
      SCM props = scm_caddr (iface);
      bool found = false;
      // Each element overwrites found, so the walk has to end at the match; returning false asks
      // for that.
      vo_for_each (props, [&] (SCM p) {
        found = scm_is_eq (p, property);
        return !found;
      });
      if (found)
        return;
    }
  programming_error (_f ("Grob `%s' has no interface for property `%s'",
                         g->name ().c_str (),
                         vo_symbol2string (property).c_str ()));
}
