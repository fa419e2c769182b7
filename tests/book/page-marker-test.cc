/*
 * Builds page markers through the Scheme constructors and checks that a marker holds either a
 * permission symbol with its value or a label, the getters of the other kind giving the empty
 * list. A clone has to be a separate object with the same three fields.
 */
#include "book-test.hh"

#include "page-marker.hh"
#include "paper-book.hh"

namespace
{
using Page_marker_test = Book_test;

TEST_F (Page_marker_test, markers)
{
  SCM perm = define ("perm", scm_c_eval_string (
                               "(vo:make-page-permission-marker"
                               " 'page-break-permission 'force)"));
  Page_marker *p = unsmob<Page_marker> (perm);
  ASSERT_TRUE (p);
  EXPECT_TRUE (scm_is_eq (p->permission_symbol (),
                          scm_from_utf8_symbol ("page-break-permission")));
  EXPECT_TRUE (scm_is_eq (p->permission_value (), scm_from_utf8_symbol ("force")));
  EXPECT_TRUE (scm_is_null (p->label ()));

  Page_marker *odd = unsmob<Page_marker> (
    scm_c_eval_string ("(vo:make-page-permission-marker 'page-turn-permission 5)"));
  // The permission value is kept as given, so a number comes back as readily as a symbol.
  EXPECT_EQ (scm_to_int (odd->permission_value ()), 5);

  Page_marker *label = unsmob<Page_marker> (
    scm_c_eval_string ("(vo:make-page-label-marker 'intro)"));
  EXPECT_TRUE (scm_is_null (label->permission_symbol ()));
  EXPECT_TRUE (scm_is_eq (label->label (), scm_from_utf8_symbol ("intro")));

  Page_marker *copy = p->clone ();
  // The copy is bound to a name as soon as its protection is given up; the binding keeps it alive
  // for the checks below.
  define ("copy", copy->unprotect_self ());
  EXPECT_NE (copy, p);
  EXPECT_TRUE (scm_is_eq (copy->permission_symbol (), p->permission_symbol ()));
  EXPECT_TRUE (scm_is_eq (copy->permission_value (), p->permission_value ()));
  EXPECT_TRUE (scm_is_eq (copy->label (), p->label ()));

  define ("pb", (new Paper_book)->unprotect_self ());
  EXPECT_EQ (eval_text ("(list (vo:page-marker? perm) (vo:page-marker? copy)"
                        " (eq? perm copy) (vo:page-marker? pb)"
                        " (vo:page-marker? 'perm) (object->string perm))"),
             "(#t #t #f #f #f \"#<Page_marker>\")");
}
} // namespace
