/*
 * Checks when a Protected_scm keeps its value in place and when it gets a cell that carries the
 * value through collections. A heap value or a writable reference creates the cell, which then
 * stays even for immediates. Reads cast to SCM const &, because a plain SCM & would itself create
 * the cell.
 */
#include "scheme-test.hh"

#include "protected-scm.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

TEST (Protected_scm, immediates_stay_in_place)
{
  Protected_scm p;
  EXPECT_FALSE (p.is_bound ());
  p = SCM_EOL;
  p = SCM_BOOL_F;
  EXPECT_FALSE (p.has_cell ());
  EXPECT_TRUE (p.is_bound ());
  EXPECT_TRUE (scm_is_false (static_cast<SCM const &> (p)));
  Protected_scm const q (SCM_EOL);
  EXPECT_FALSE (q.has_cell ());
}

TEST (Protected_scm, heap_value_gets_a_cell_for_good)
{
  Protected_scm p;
  p = scm_list_2 (scm_from_int (1), scm_from_int (2));
  EXPECT_TRUE (p.has_cell ());
  collect_garbage ();
  EXPECT_EQ (vo_scm_write_string (static_cast<SCM const &> (p)), "(1 2)");
  p = SCM_EOL;
  EXPECT_TRUE (p.has_cell ());
  EXPECT_TRUE (p.is_bound ());
  EXPECT_TRUE (scm_is_null (static_cast<SCM const &> (p)));
}

TEST (Protected_scm, writable_reference_makes_a_cell)
{
  Protected_scm p;
  SCM &ref = p;
  EXPECT_TRUE (p.has_cell ());
  EXPECT_FALSE (p.is_bound ());
  // This bypasses the assignment operator, so p sees the string only because ref refers to its
  // cell.
  ref = scm_from_utf8_string ("kept");
  collect_garbage ();
  EXPECT_TRUE (p.is_bound ());
  EXPECT_EQ (vo_scm_write_string (static_cast<SCM const &> (p)), "\"kept\"");
}

TEST (Protected_scm, assignment_copies_the_value)
{
  Protected_scm a, b;
  a = scm_list_1 (scm_from_int (1));
  b = a;
  EXPECT_TRUE (b.has_cell ());
  // If b shared a's cell, this would change b as well.
  a = scm_list_1 (scm_from_int (2));
  EXPECT_EQ (vo_scm_write_string (static_cast<SCM const &> (b)), "(1)");
  b = SCM_BOOL_T;
  EXPECT_EQ (vo_scm_write_string (static_cast<SCM const &> (a)), "(2)");
  Protected_scm c (b);
  c = SCM_EOL;
  EXPECT_TRUE (scm_is_true (static_cast<SCM const &> (b)));
}
