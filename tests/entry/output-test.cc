/*
 * Runs Scheme expressions and direct C++ calls in a child process and compares the text that the
 * child prints with fixed strings. Output travels from a Scheme port through vox:output-port to
 * the callbacks in VoraEx::options_, which print name and bytes as hex to standard output. Those
 * options are static state, so a body sets its callbacks after start_library and before the first
 * call that delivers anything. MIDI bytes take the shorter way through on_midi_output, without
 * Scheme.
 */
#include "apis.hh"
#include "child.hh"
#include "entry-internal.hh"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
std::string
hex (const Buffer<unsigned char> &buf)
{
  std::string out;
  // Two hex digits, a space and the closing NUL fill the four chars exactly; c is unsigned, so it
  // never needs a third digit.
  char digits[4];
  for (unsigned char c : *buf.bytes)
    {
      snprintf (digits, sizeof digits, "%02x ", c);
      out += digits;
    }
  return out;
}

// Sets callbacks that print what they receive.
void
print_callbacks ()
{
  VoraEx::options_.output_callback
      = [] (const std::string &name, const Buffer<unsigned char> &buf) {
          printf ("output %s: %s\n", name.c_str (), hex (buf).c_str ());
        };
  VoraEx::options_.midi_callback
      = [] (const std::string &name, const Buffer<unsigned char> &buf) {
          printf ("midi %s: %s\n", name.c_str (), hex (buf).c_str ());
        };
}
} // namespace

// The non-ASCII text shows the encoding: U+00E9 arrives as c3 a9 and U+4E2D as e4 b8 ad, then the
// 00. Empty text still gives a call, with the 00 alone.
TEST (OutputPort, BytesWithFinalNul)
{
  // A string port and a native output buffer hand over the same bytes.
  for (const char *open : {"(open-output-string)", "(vo:open-output-buffer)"})
    {
      Child_result r = run_child (staged_env (), [open] {
        start_library ();
        print_callbacks ();
        for (const char *text : {"abc", "", "\u00e9\u4e2d"})
          {
            // The text goes into a Scheme string literal unescaped, so a new case must not hold a
            // double quote or a backslash.
            std::string expr = std::string ("(let ((p ") + open
                               + ")) (display \"" + text
                               + "\" p) (vox:output-port \"f.svg\" p))";
            eval_checked (expr.c_str ());
          }
      });
      EXPECT_EQ (r.out, "output f.svg: 61 62 63 00 \n"
                        "output f.svg: 00 \n"
                        "output f.svg: c3 a9 e4 b8 ad 00 \n")
          << open << r.err;
    }
}

// The second delivery holds c3 a9 without the earlier 61 62, so handing the buffer over also
// empties it while the outputter stays usable.
TEST (OutputPort, BufferStartsAfreshAndCloses)
{
  // What an outputter writes, ASCII or not, arrives once; a closed buffer
  // is no port to hand over.
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    print_callbacks ();
    eval_checked ("(define p (vo:open-output-buffer))"
                  "(define o (vo:make-paper-outputter p '()))"
                  "(vo:outputter-dump-string o \"ab\")"
                  "(vox:output-port \"1.svg\" p)"
                  "(vo:outputter-dump-string o \"\u00e9\")"
                  "(vox:output-port \"2.svg\" p)"
                  "(vo:outputter-close o)");
    // The handler returns just the error key, so the check does not depend on the wording of the
    // message.
    printf ("%s\n",
            eval_to_string ("(catch #t (lambda () (vox:output-port \"3.svg\" p))"
                            " (lambda (k . a) k))")
              .c_str ());
  });
  EXPECT_EQ (r.out, "output 1.svg: 61 62 00 \n"
                    "output 2.svg: c3 a9 00 \n"
                    "wrong-type-arg\n")
      << r.err;
}

// In turn: a symbol as name, a port that is no string port, an input port, and a number to print.
// No "output" line may appear, so the callback must not run before the types are checked.
TEST (OutputPort, WrongTypes)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    print_callbacks ();
    for (const char *call :
         {"(vox:output-port 'f (open-output-string))",
          "(vox:output-port \"f\" (current-output-port))",
          "(vox:output-port \"f\" (open-input-string \"x\"))",
          "(vox:print 1)"})
      printf ("%s\n", eval_to_string (std::string ("(catch #t (lambda () ")
                                      + call + ") (lambda (k . a) k))")
                          .c_str ());
  });
  EXPECT_EQ (r.out, "wrong-type-arg\nwrong-type-arg\nwrong-type-arg\n"
                    "wrong-type-arg\n")
      << r.err;
}

// Unlike port output, MIDI gets no 00 at the end, and the 00 inside the data does not cut it
// short.
TEST (OutputPort, MidiBytesUnchanged)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    print_callbacks ();
    Buffer<unsigned char> buf;
    buf.bytes = std::make_shared<std::vector<unsigned char> > (
        std::vector<unsigned char>{'M', 'T', 'h', 'd', 0, 1});
    on_midi_output ("data:1.midi", buf);
    // A count of 1 means that the call and the callback kept no reference to the bytes.
    printf ("shared %ld\n", buf.bytes.use_count ());
  });
  EXPECT_EQ (r.out, "midi data:1.midi: 4d 54 68 64 00 01 \nshared 1\n")
      << r.err;
}

// An exception from the host's callback becomes an error line in the log, and the calls after it
// still run.
TEST (OutputPort, HostCallbackFailures)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    VoraEx::options_.output_callback
        = [] (const std::string &, const Buffer<unsigned char> &) {
            throw std::runtime_error ("disk full");
          };
    // With no MIDI callback the call does nothing, which also keeps the buffer without bytes from
    // being read.
    VoraEx::options_.midi_callback = nullptr;
    eval_checked ("(vox:output-port \"x.svg\" (open-output-string))");
    on_midi_output ("x.midi", Buffer<unsigned char>{});
    printf ("survived\n");
  });
  EXPECT_EQ (r.out, "survived\n");
  EXPECT_TRUE (contains (r.err, "error: output callback failed for `x.svg': "
                                "disk full"))
      << r.err;
  EXPECT_FALSE (contains (r.err, "x.midi"));
}

TEST (Usage, FiveLines)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    eval_checked ("(vo:usage)");
    eval_checked ("(vox:print \"printed\")");
  });
  // The two macros must expand to string literals, since they are joined with their neighbours at
  // compile time.
  EXPECT_EQ (r.out, "Usage: vorantel [OPTION]... FILE...\n\n"
                    "Typeset music and/or produce MIDI from FILE.\n\n"
                    "Vorantel produces beautiful music notation.\n"
                    "For more information, see " VORA_TEST_WEB_SITE "\n\n"
                    "You found a bug? Please read " VORA_TEST_BUG_PAGE "\n\n"
                    "printed\n")
      << r.err;
}
