/*
 * Keeps two registries: a Scheme hash table from a procedure's name to its arguments and
 * documentation, and a native map from the address of a type predicate to a readable type name.
 * The first is filled as procedures are documented and is handed whole to Scheme; the second turns
 * a predicate's address back into words. The names of the built-in predicates are entered by an
 * init function that a static object passes on at program start.
 */
#include "protected-scm.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"

#include "international.hh"
#include "warn.hh"

#include <map>

namespace
{
Protected_scm doc_hash_table;

// A function-local static is built on first use, so registering works even from another file's
// static initializers, whatever their order.
std::map<void const *, std::string> &
type_names ()
{
  static std::map<void const *, std::string> names;
  return names;
}
} // namespace

void
vo_add_function_documentation (SCM proc, std::string const &name,
                               std::string const &args, std::string const &doc)
{
  // A procedure without documentation gets neither the property nor a table entry.
  if (doc.empty ())
    return;
  if (!doc_hash_table.is_bound ())
    doc_hash_table = scm_c_make_hash_table (59);

  scm_set_procedure_property_x (
    proc, vo_symbol2scm ("documentation"),
    vo_string2scm (" - Vorantel procedure: " + name + " " + args + "\n" + doc));
  // Interned symbols of equal name are one object, so the identity-based hashq finds them, and a
  // second entry under a name replaces the first.
  scm_hashq_set_x (doc_hash_table, scm_from_utf8_symbol (name.c_str ()),
                   scm_cons (vo_string2scm (args), vo_string2scm (doc)));
}

void
vo_add_type_predicate_address (void const *pred, std::string const &name)
{
  type_names ()[pred] = name;
}

std::string
predicate_address_to_typename (void const *pred)
{
  auto const &names = type_names ();
  auto it = names.find (pred);
  if (it != names.end ())
    return it->second;
  programming_error (_ ("Unknown type predicate"));
  return "unknown type";
}

VO_DEFINE (vo_get_all_function_documentation,
           "vo:get-all-function-documentation", 0, 0, 0, (),
           "Get a hash table with all Vorantel Scheme extension functions.")
{
  return doc_hash_table;
}

namespace
{
// The type names of the built-in predicates; classes register their own.
void
init_func_doc ()
{
  // The keys are addresses, so several predicates may share a name, as the two list tests do.
  vo_add_type_predicate (is_scm<Direction>, "direction");
  vo_add_type_predicate (scm_is_real, "real number");
  vo_add_type_predicate (is_scm<Offset>, "pair of reals");
  vo_add_type_predicate (vo_is_port, "port");
  vo_add_type_predicate (vo_cheap_is_list, "list");
  vo_add_type_predicate (is_scm<Axis>, "axis");
  vo_add_type_predicate (is_number_pair, "number pair");
  vo_add_type_predicate (vo_is_list, "list");
  vo_add_type_predicate (vo_is_procedure, "procedure");
  vo_add_type_predicate (vo_is_symbol, "symbol");
  vo_add_type_predicate (scm_is_bool, "boolean");
  vo_add_type_predicate (scm_is_integer, "integer");
  vo_add_type_predicate (scm_is_number, "number");
  vo_add_type_predicate (vo_is_pair, "pair");
  vo_add_type_predicate (scm_is_rational, "rational");
  vo_add_type_predicate (scm_is_string, "string");
  vo_add_type_predicate (scm_is_vector, "vector");
  // The conversions' own tests.
  vo_add_type_predicate (scm_is_exact_integer, "integer");
  vo_add_type_predicate (is_scm<bool>, "boolean");
  vo_add_type_predicate (is_scm<int>, "integer");
  vo_add_type_predicate (is_scm<unsigned>, "integer");
  vo_add_type_predicate (is_scm<long>, "integer");
  vo_add_type_predicate (is_scm<long long>, "integer");
  vo_add_type_predicate (is_scm<unsigned long>, "integer");
  vo_add_type_predicate (is_scm<double>, "real number");
  vo_add_type_predicate (is_scm<Rational>, "rational");
  vo_add_type_predicate (is_scm<std::string>, "string");
}

Scm_init_func_adder const init_func_doc_adder (init_func_doc);
} // namespace
