#include "guarded-callback.hh"

#include "request-limits.hh"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
int fallbacks = 0;

SCM
ends_request (SCM)
{
  throw Request_ended ();
}

SCM
fails (SCM)
{
  throw std::runtime_error ("boom");
}

SCM
fallback (SCM)
{
  fallbacks++;
  return SCM_BOOL_F;
}

constexpr char callback_name[] = "Test::callback";
} // namespace

// A limit of a bounded request passes through the guard, which neither
// reports it as an internal error nor goes on with the fallback; other
// exceptions give the fallback.
TEST (Guarded_callback, PassesTheRequestLimitOn)
{
  fallbacks = 0;
  EXPECT_THROW (
    (Guarded_callback<&ends_request, &fallback, callback_name>::call (
      SCM_BOOL_F)),
    Request_ended);
  EXPECT_EQ (fallbacks, 0);
  testing::internal::CaptureStderr ();
  EXPECT_TRUE (scm_is_false (
    (Guarded_callback<&fails, &fallback, callback_name>::call (SCM_BOOL_F))));
  testing::internal::GetCapturedStderr ();
  EXPECT_EQ (fallbacks, 1);
}
