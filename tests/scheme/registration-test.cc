/*
 * Follows native functions on their way to Scheme: how their names are converted, how they are
 * exported from the vora module with their arity, and where their documentation is recorded. The
 * macros at file scope register sample procedures, which the tests then call by their Scheme
 * names. The last tests cover the names given to type predicates. Log_capture collects the
 * reported programming errors, which are compared as whole text.
 */
#include "scheme-test.hh"

#include "vora-guile-macros.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <gtest/gtest.h>

// The numbers count required, optional and rest arguments. The parameter list is also kept as
// text, and shows up word for word in the documentation.
VO_DEFINE (vo_test_pair_up, "vo:test-pair-up", 2, 0, 0, (SCM a, SCM b),
           "Make a pair of @var{a} and @var{b}.")
{
  return scm_cons (a, b);
}

VO_DEFINE (vo_test_undocumented, "vo:test-undocumented", 0, 0, 0, (), "")
{
  return SCM_BOOL_T;
}

namespace
{
struct Test_callbacks
{
  // Also declares calc_thing_proc, the procedure object that class_callback compares with the one
  // Scheme finds.
  VO_DECLARE_SCHEME_CALLBACK (calc_thing, (SCM a, SCM b));
};
} // namespace

SCM
Test_callbacks::calc_thing (SCM a, SCM b)
{
  // An optional argument that was left out arrives as SCM_UNDEFINED, which must not be stored in a
  // list, so (calc-thing 1) gives (1 #f).
  return scm_list_2 (a, SCM_UNBNDP (b) ? SCM_BOOL_F : b);
}
VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (Test_callbacks, calc_thing, 1, 1);

namespace
{
// Must stay without a registered name, since unknown_predicate depends on that; its result plays
// no part.
bool
never (SCM)
{
  return false;
}

bool
sometimes (SCM)
{
  return false;
}

SCM
doc_table_entry (char const *name)
{
  // Symbols are interned, so the one made here is the same key as the table's. A name without an
  // entry gives #f.
  return scm_hashq_ref (eval_string ("(vo:get-all-function-documentation)"),
                        scm_from_utf8_symbol (name), SCM_BOOL_F);
}

std::string
documentation (SCM proc)
{
  SCM doc = scm_procedure_property (proc, scm_from_utf8_symbol ("documentation"));
  return scm_is_string (doc) ? vo_scm2string (doc) : "#f";
}

bool
exported_from_vora (char const *name)
{
  // Asks the public interface, because the module itself would also find bindings that are not
  // exported.
  return scm_is_true (eval_string (
    std::string ("(module-variable (module-public-interface (resolve-module '(vora))) '")
    + name + ")"));
}
} // namespace

TEST (Mangle_cxx_identifier, names)
{
  // A final _p turns into ? and a final _x into !, _2_ into -> and a final _less_p into <?, while
  // _less_ inside a name stays a word. After a vo_ or vox_ prefix the case is kept, as in vo:Foo;
  // a name without a prefix gets vo: and is lowercased, so Foo_Bar gives vo:foo-bar.
  struct
  {
    char const *native, *scheme;
  } const cases[] = {
    {"vo_foo_p", "vo:foo?"},
    {"vo_set_x", "vo:set!"},
    {"vo_a_less_b", "vo:a-less-b"},
    {"Foo_Bar", "vo:foo-bar"},
    {"vo_Foo", "vo:Foo"},
    {"vo_moment_less_p", "vo:moment<?"},
    {"vo_grob_set_property_x", "vo:grob-set-property!"},
    {"vo_transform_2_list", "vo:transform->list"},
    {"vox_output_port", "vox:output-port"},
    {"Tie::calc_control_points", "vo:tie::calc-control-points"},
    {"calc_control_points", "vo:calc-control-points"},
    {"vo_add_option", "vo:add-option"},
    {"Script_interface::print", "vo:script-interface::print"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (mangle_cxx_identifier (c.native), c.scheme) << c.native;
}

TEST (Mangle_cxx_identifier, check_name_reports_mismatch)
{
  Log_capture log;
  vo_check_name ("vo_foo_p", "vo:foo?");
  EXPECT_EQ (log.text (), "");
  // The native name converts to vo:foo-bar, so the message gives that, then the native name, then
  // the Scheme name that was passed.
  vo_check_name ("vo_foo_bar", "vo:foo");
  EXPECT_EQ (log.text (),
             "programming error: wrong cxx name: vo:foo-bar, vo_foo_bar, vo:foo\n"
             "continuing, cross fingers\n");
}

TEST (Primitive_registration, primitive_is_published_and_documented)
{
  EXPECT_TRUE (scm_is_true (scm_equal_p (eval_string ("(vo:test-pair-up 1 2)"),
                                         scm_cons (scm_from_int (1),
                                                   scm_from_int (2)))));
  EXPECT_TRUE (exported_from_vora ("vo:test-pair-up"));
  EXPECT_TRUE (scm_is_eq (vo_test_pair_up_proc, eval_string ("vo:test-pair-up")));
  EXPECT_EQ (documentation (vo_test_pair_up_proc),
             " - Vorantel procedure: vo:test-pair-up (SCM a, SCM b)\n"
             "Make a pair of @var{a} and @var{b}.");
  // The table holds the parameters and the docstring as a pair, without the heading line that the
  // procedure's own documentation property starts with.
  EXPECT_EQ (vo_scm_write_string (doc_table_entry ("vo:test-pair-up")),
             "(\"(SCM a, SCM b)\" . \"Make a pair of @var{a} and @var{b}.\")");
}

TEST (Primitive_registration, empty_docstring_records_nothing)
{
  EXPECT_TRUE (scm_is_true (eval_string ("(vo:test-undocumented)")));
  EXPECT_TRUE (exported_from_vora ("vo:test-undocumented"));
  // An empty docstring leaves out both the property and the table entry, yet the procedure is
  // exported all the same.
  EXPECT_EQ (documentation (vo_test_undocumented_proc), "#f");
  EXPECT_TRUE (scm_is_false (doc_table_entry ("vo:test-undocumented")));
}

TEST (Primitive_registration, documentation_table_documents_itself)
{
  // Both calls have to return the same table object, not a copy made for each call.
  EXPECT_TRUE (scm_is_eq (eval_string ("(vo:get-all-function-documentation)"),
                          eval_string ("(vo:get-all-function-documentation)")));
  EXPECT_EQ (vo_scm_write_string (
               doc_table_entry ("vo:get-all-function-documentation")),
             "(\"()\" . \"Get a hash table with all Vorantel Scheme extension "
             "functions.\")");
  EXPECT_EQ (vo_scm_write_string (doc_table_entry ("vo:smob-protects")),
             "(\"()\" . \"Return Vorantel's internal smob protection list.\")");
}

TEST (Primitive_registration, class_callback)
{
  EXPECT_EQ (vo_scm_write_string (
               eval_string ("(list (vo:test-callbacks::calc-thing 1)"
                            "      (vo:test-callbacks::calc-thing 1 2))")),
             "((1 #f) (1 2))");
  EXPECT_TRUE (exported_from_vora ("vo:test-callbacks::calc-thing"));
  EXPECT_TRUE (scm_is_eq (Test_callbacks::calc_thing_proc,
                          eval_string ("vo:test-callbacks::calc-thing")));
  EXPECT_EQ (documentation (Test_callbacks::calc_thing_proc), "#f");
  // With one required and one optional argument, a third is refused before the native function
  // runs.
  EXPECT_EQ (eval_throw_key ("(vo:test-callbacks::calc-thing 1 2 3)"),
             scm_from_utf8_symbol ("wrong-number-of-args"));
}

TEST (Primitive_registration, smob_protects_is_empty)
{
  EXPECT_TRUE (scm_is_null (eval_string ("(vo:smob-protects)")));
}

TEST (Type_names, unknown_predicate)
{
  Log_capture log;
  // An unnamed predicate is logged but does not stop the caller, who still gets a text to use.
  EXPECT_EQ (predicate_to_typename (never), "unknown type");
  EXPECT_EQ (log.text (),
             "programming error: Unknown type predicate\n"
             "continuing, cross fingers\n");
}

TEST (Type_names, later_name_wins)
{
  vo_add_type_predicate (sometimes, "first name");
  // Naming a predicate again is accepted and replaces the earlier name without an error.
  vo_add_type_predicate (sometimes, "second name");
  EXPECT_EQ (predicate_to_typename (sometimes), "second name");
}
