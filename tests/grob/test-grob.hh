#ifndef TEST_GROB_HH
#define TEST_GROB_HH

#include "grob.hh"

// The concrete grob of the tests: a grob and nothing more.
class Test_grob : public Grob
{
public:
  explicit Test_grob (SCM props) : Grob (props) {}
  Test_grob (Test_grob const &src) : Grob (src) {}
  char const *class_name () const override { return "Test_grob"; }
  Grob *clone () const override { return new Test_grob (*this); }
};

// A new test grob of PROPS with LAYOUT (null for none), unprotected.
SCM make_test_grob (SCM props, class Output_def *layout = nullptr);

#endif // TEST_GROB_HH
