// vo-token-dump: the scanner's tokens for a file.
//   vo-token-dump [-c CONDITION] [-p PITCHES] [-I DIR]... FILE
#include "token-dump.hh"

#include "sources.hh"

#include <cstdio>
#include <iostream>
#include <unistd.h>

int
main (int argc, char **argv)
{
  Token_dump_request request;
  for (int opt; (opt = getopt (argc, argv, "c:p:I:")) != -1;)
    switch (opt)
      {
      case 'c':
        request.condition = optarg;
        break;
      case 'p':
        request.pitches = optarg;
        break;
      case 'I':
        request.path.push_back (optarg);
        break;
      default:
        std::cerr << "usage: vo-token-dump [-c CONDITION] [-p PITCHES] "
                     "[-I DIR]... FILE\n";
        return 2;
      }
  if (optind + 1 != argc)
    {
      std::cerr << "vo-token-dump: one input file expected\n";
      return 2;
    }
  if (!boot_token_dump ())
    return 1;
  // The working directory, for a relative FILE.
  request.path.push_back ("");
  request.main = argv[optind];
  request.sources.emplace_back (request.main, gulp_file (request.main, 0));
  std::cout << token_dump (request);
  return token_dump_error_level ();
}
