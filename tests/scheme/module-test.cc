/*
 * Exercises module scopes, the hash table keyed by object identity, and evaluation of Scheme text
 * in a chosen module. The tests run in one interpreter booted beforehand, so definitions made in
 * guile-user, such as es-x, outlive the test that made them. Results are compared by identity
 * where the object itself matters, and by their written form elsewhere.
 */
#include "scheme-test.hh"

#include "scm-hash.hh"
#include "vo-module.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"

#include <gtest/gtest.h>

TEST (Modules, scopes)
{
  SCM mod = vo_make_module (false);
  scm_module_define (mod, scm_from_utf8_symbol ("zz"), scm_from_int (1));
  scm_module_define (mod, scm_from_utf8_symbol ("aa"), scm_from_int (2));
  // The names went in as zz, then aa, so this expects a sorted listing. It also holds only the
  // module's own names: car can be looked up from mod but is not listed.
  EXPECT_EQ (written (vo_module_symbols (mod)), "(aa zz)");
  // Sees the root module and (vora).
  EXPECT_TRUE (SCM_VARIABLEP (vo_module_lookup (mod, scm_from_utf8_symbol ("car"))));
  EXPECT_TRUE (SCM_VARIABLEP (
    vo_module_lookup (mod, scm_from_utf8_symbol ("vo:smob-protects"))));
  EXPECT_TRUE (scm_is_false (vo_module_lookup (mod, scm_from_utf8_symbol ("nope"))));

  SCM user = vo_make_module (false);
  // scm_module_define binds a name without exporting it, so mod's names are made public before
  // user, which defines nothing itself, looks for zz.
  vo_reexport_module (mod);
  vo_use_module (user, mod);
  EXPECT_TRUE (SCM_VARIABLEP (vo_module_lookup (user, scm_from_utf8_symbol ("zz"))));

  SCM safe = vo_make_module (true);
  EXPECT_TRUE (SCM_MODULEP (safe));
  EXPECT_FALSE (scm_is_eq (safe, vo_make_module (true)));
  // Native code defines in safe scopes too.
  scm_module_define (safe, scm_from_utf8_symbol ("defined"), scm_from_int (3));
  EXPECT_EQ (written (scm_eval (scm_from_utf8_symbol ("defined"), safe)), "3");
}

TEST (Scheme_hash_table, identity_keys)
{
  SCM tab = Scheme_hash_table::make_smob ();
  Scheme_hash_table *t = Scheme_hash_table::unsmob (tab);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (Scheme_hash_table::unsmob (SCM_EOL), nullptr);
  SCM a = scm_from_utf8_symbol ("a");
  EXPECT_TRUE (SCM_UNBNDP (t->get (a)));
  EXPECT_FALSE (t->contains (a));
  t->set (a, scm_from_int (1));
  t->set (a, scm_from_int (2));
  t->set (scm_from_utf8_symbol ("0"), SCM_BOOL_T);
  // Three calls to set leave two entries, because the second value for a replaces the first.
  EXPECT_EQ (written (t->to_alist ()), "((#{0}# . #t) (a . 2))");
  SCM v = SCM_BOOL_F;
  EXPECT_TRUE (t->try_retrieve (a, &v));
  EXPECT_EQ (written (v), "2");
  t->remove (a);
  // Cleared so that the check after the failed lookup shows that try_retrieve left the variable
  // alone; it would otherwise still hold 2.
  v = SCM_BOOL_F;
  EXPECT_FALSE (t->try_retrieve (a, &v));
  EXPECT_TRUE (scm_is_false (v));

  // Equal text is not enough for a match: a string key is found again only through the same string
  // object.
  SCM s1 = scm_from_utf8_string ("k"), s2 = scm_from_utf8_string ("k");
  t->set (s1, scm_from_int (1));
  EXPECT_FALSE (t->contains (s2));
  EXPECT_TRUE (t->contains (s1));
}

TEST (Scheme_hash_table, handles_as_the_interpreter_finds_them)
{
  // Through the growth of the table and removals: every key, present or
  // not, finds the entry that hashq-get-handle finds.
  SCM const tab = Scheme_hash_table::make_smob ();
  Scheme_hash_table *t = Scheme_hash_table::unsmob (tab);
  // 2000 symbols, then a small integer and a pair, so that immediate and other heap keys are
  // hashed too.
  size_t const n = 2002;
  SCM const keys = scm_c_make_vector (n, SCM_BOOL_F);
  for (size_t i = 0; i + 2 < n; i++)
    scm_c_vector_set_x (
      keys, i, scm_from_utf8_symbol (("key-" + std::to_string (i)).c_str ()));
  scm_c_vector_set_x (keys, n - 2, scm_from_int (7));
  scm_c_vector_set_x (keys, n - 1, scm_cons (SCM_BOOL_T, SCM_EOL));
  for (size_t i = 0; i < n; i++)
    {
      if (i % 3 != 2)
        t->set (scm_c_vector_ref (keys, i), scm_from_size_t (i));
      // Removes from the half already passed. At i = 14 this is key 7, which is present; at i = 28
      // it is key 14, which was skipped as 14 % 3 is 2, so removing an absent key is covered as
      // well.
      if (i % 7 == 0)
        t->remove (scm_c_vector_ref (keys, i / 2));
      if (i % 97 == 0 || i + 1 == n)
        for (size_t j = 0; j < n; j++)
          {
            SCM const k = scm_c_vector_ref (keys, j);
            ASSERT_TRUE (
              scm_is_eq (t->handle (k), scm_hashq_get_handle (tab, k)));
          }
    }
  EXPECT_EQ (Scheme_hash_table::unsmob (keys), nullptr);
  // Without this the compiler may drop tab after its last use, while t still points into its
  // storage.
  scm_remember_upto_here_2 (tab, keys);
}

TEST (Eval_string, forms_in_turn)
{
  SCM const mod = scm_c_resolve_module ("guile-user");
  // Each form sees the definitions of the ones before; the last gives
  // the value.
  EXPECT_EQ (written (vo_eval_string ("(define es-x 2) (define es-y (* es-x 3))"
                                      " (list es-x es-y)",
                                      mod)),
             "(2 6)");
  EXPECT_TRUE (scm_is_true (
    scm_module_variable (mod, scm_from_utf8_symbol ("es-y"))));
  // In the module given, else in the current one.
  SCM const other = scm_c_resolve_module ("vora");
  EXPECT_TRUE (scm_is_eq (vo_eval_string ("(current-module)", other), other));
  EXPECT_TRUE (scm_is_eq (vo_eval_string ("(current-module)"),
                          scm_current_module ()));
  // Text without a form has no last value to give, and is not an error.
  EXPECT_EQ (written (vo_eval_string ("")), "#<unspecified>");
}
