#include "token-dump.hh"

#include "guile-init.hh"
#include "program-option.hh"

#include <cstdlib>

#include <gtest/gtest.h>

namespace
{
// Every test runs on the booted library and data directory.
class Boot : public ::testing::Environment
{
public:
  void SetUp () override
  {
    gc_torture_global = getenv ("VORANTEL_GC_TORTURE") != nullptr;
    ASSERT_TRUE (boot_token_dump ());
    parse_protect_global = true;
  }
};

::testing::Environment *const boot
  = ::testing::AddGlobalTestEnvironment (new Boot);
} // namespace
