/*
 * Follows output from stencils to the bytes of a file. The first tests store a stencil in a paper
 * system and collect footnotes from drawing expressions; the next ones drive a paper outputter
 * over string ports, with a table that maps the head of an expression to a procedure returning
 * text. The last two check the encoding of PDF strings and a complete MIDI file, delivered to a
 * callback instead of the disk. Tables of cases carry most of the input, and expected results are
 * compared as written Scheme text or as raw bytes.
 */
#include "book-test.hh"

#include "apis.hh"
#include "audio-column.hh"
#include "audio-item.hh"
#include "audio-staff.hh"
#include "book-scm.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "performance.hh"
#include "prob.hh"
#include "scheme-test.hh"
#include "score.hh"
#include "stencil.hh"
#include "string-convert.hh"
#include "vora-guile.hh"
#include "vora-version.hh"
#include "warn.hh"

namespace
{
using Output_test = Book_test;

TEST_F (Output_test, stored_stencils_take_the_y_extent)
{
  // A Y-extent counts only when it is a pair of two numbers. With #f, with 3 or with (1 . x), the
  // stencil keeps its own extent of -1 to 1.
  struct
  {
    char const *y_extent;
    double down, up;
  } const cases[] = {
    {"'(-2 . 5)", -2, 5}, {"#f", -1, 1}, {"3", -1, 1}, {"'(1 . x)", -1, 1},
  };
  for (auto const &c : cases)
    {
      Prob *ps = make_paper_system (SCM_EOL);
      define ("ps", ps->unprotect_self ());
      set_property (ps, "Y-extent", scm_c_eval_string (c.y_extent));
      SCM expr = scm_c_eval_string ("'(draw-line 1 0 0 4 0)");
      Stencil s (Box (Interval (0, 4), Interval (-1, 1)), expr);
      paper_system_set_stencil (ps, s);
      Stencil *stored = unsmob<Stencil> (get_property (ps, "stencil"));
      ASSERT_TRUE (stored) << c.y_extent;
      EXPECT_EQ (stored->extent (Y)[DOWN], c.down) << c.y_extent;
      EXPECT_EQ (stored->extent (Y)[UP], c.up) << c.y_extent;
      EXPECT_EQ (stored->extent (X)[RIGHT], 4) << c.y_extent;
      // Only the box may change: the stored stencil must share the original expression, not hold a
      // copy.
      EXPECT_TRUE (scm_is_eq (stored->expr (), expr));
      // A second store replaces the first.
      paper_system_set_stencil (ps, Stencil ());
      EXPECT_TRUE (unsmob<Stencil> (get_property (ps, "stencil"))->is_empty ());
    }
  EXPECT_EQ (eval_text ("(list (vo:paper-system? ps) (vo:paper-system? (vo:make-music '()))"
                        " (vo:paper-system? 3))"),
             "(#t #f #f)");
}

TEST_F (Output_test, footnotes)
{
  // Each result is the footnote expression without its head, so (footnote x y) gives (x y).
  // Combined and translated parts are searched, but nothing inside delay-stencil-evaluation is,
  // and input that is no expression gives an empty list.
  struct
  {
    char const *expr, *footnotes;
  } const cases[] = {
    {"'()", "()"},
    {"\"text\"", "()"},
    {"3", "()"},
    {"'(combine-stencil (draw-line 1 0 0 1 1) (translate-stencil (1 . 2) (footnote x y))"
     " (footnote z))",
     "((x y) (z))"},
    {"'(delay-stencil-evaluation (footnote x))", "()"},
    {"'(combine-stencil (delay-stencil-evaluation (footnote x)) (footnote w))", "((w))"},
    // Too short a translation holds none.
    {"'(translate-stencil (1 . 2))", "()"},
    {"'(translate-stencil)", "()"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (vo_scm_write_string (get_footnotes (scm_c_eval_string (c.expr))),
               c.footnotes)
      << c.expr;
}

// Titles number their footnotes as they are read: rows from the top,
// each from the left, whatever order the parts were drawn in.
TEST_F (Output_test, footnotes_in_reading_order)
{
  // The cases bound what counts as one row: a vertical distance of 1 stays in it, a distance of 3
  // does not. Within a row the summed horizontal offset decides; d lies at 2 + 2 = 4, level with
  // e, and comes first because it is drawn first.
  struct
  {
    char const *expr, *footnotes;
  } const cases[] = {
    {"'(combine-stencil (translate-stencil (5 . 0) (footnote b)) (footnote a))",
     "((a) (b))"},
    // A part raised within its line stays in it.
    {"'(combine-stencil (translate-stencil (5 . 1) (footnote b))"
     " (translate-stencil (1 . 0) (footnote a)))",
     "((a) (b))"},
    // A lower row comes after, also when it starts further left.
    {"'(combine-stencil (translate-stencil (0 . -3) (footnote c))"
     " (translate-stencil (5 . 0) (footnote b)) (footnote a))",
     "((a) (b) (c))"},
    // Nested translations add up; equals keep the drawing order.
    {"'(combine-stencil (translate-stencil (2 . 0) (translate-stencil (2 . 0)"
     " (footnote d))) (translate-stencil (4 . 0) (footnote e)) (footnote a))",
     "((a) (d) (e))"},
    {"'(delay-stencil-evaluation (footnote x))", "()"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (vo_scm_write_string (
                 get_footnotes_in_reading_order (scm_c_eval_string (c.expr))),
               c.footnotes)
      << c.expr;
}

TEST_F (Output_test, outputter_writes_what_the_table_returns)
{
  // The entry `quiet' returns no string, and `args' returns its arguments as text, which shows
  // what the outputter passes on.
  eval_text ("(define table (list (cons 'settranslation (lambda (x y) \"T\"))"
             " (cons 'resettranslation (lambda () \"R\"))"
             " (cons 'draw-line (lambda args \"L\"))"
             " (cons 'quiet (lambda () (if #f #f)))"
             " (cons 'args (lambda args (object->string args)))))");
  eval_text ("(define port (open-output-string))");
  eval_text ("(define o (vo:make-paper-outputter port table))");
  // Dumping a stencil brackets its drawing with the two translation entries, hence T, L and R in
  // that order.
  eval_text ("(vo:outputter-dump-stencil o (vo:make-stencil '(draw-line 1 0 0 1 1)"
             " '(0 . 1) '(0 . 1)))");
  EXPECT_EQ (eval_text ("(get-output-string port)"), "\"TLR\"");
  // Without a default callback, a head that is not in the table writes nothing, and neither does a
  // procedure whose result is no string. Only the two calls after these add text, and the dumped
  // string arrives without any escaping.
  eval_text ("(vo:outputter-output-scheme o '(unknown 1))");
  eval_text ("(vo:outputter-output-scheme o '(quiet))");
  eval_text ("(vo:outputter-output-scheme o '(args 1.5 -2))");
  eval_text ("(vo:outputter-dump-string o \"a \\\"q\\\"\")");
  EXPECT_EQ (eval_text ("(get-output-string port)"), "\"TLR(1.5 -2)a \\\"q\\\"\"");
  EXPECT_EQ (eval_text ("(eq? (vo:outputter-port o) port)"), "#t");
  EXPECT_EQ (eval_text ("(object->string o)"), "\"#<Paper_outputter>\"");

  // With a default callback the whole expression goes to it.
  eval_text ("(define port2 (open-output-string))");
  // The callback takes the expression with its head still on, unlike a table entry, which gets
  // only the arguments; that is why it can print the name.
  eval_text ("(define o2 (vo:make-paper-outputter port2 table"
             " (lambda (e) (string-append \"<\" (symbol->string (car e)) \">\"))))");
  eval_text ("(vo:outputter-output-scheme o2 '(unknown 1))");
  EXPECT_EQ (eval_text ("(get-output-string port2)"), "\"<unknown>\"");
  std::string log;
  eval_text ("(vo:outputter-close o2)", &log);
  EXPECT_EQ (log, "");
  EXPECT_EQ (eval_text ("(port-closed? port2)"), "#t");
  // Here o2 is still bound although its port is closed, so the collection has to cope with an
  // outputter in that state.
  collect_garbage ();
}

TEST_F (Output_test, outputter_keeps_mixed_text_in_order)
{
  // ASCII goes into a string port as bytes, other text as characters:
  // the page reads back in the order written, wide characters included.
  eval_text ("(define port (open-output-string))");
  eval_text ("(define o (vo:make-paper-outputter port '()))");
  // The doubled backslashes leave the escapes to the Scheme reader, which turns them into the wide
  // characters and the newline.
  for (char const *text : {"<g>", "caf\\u00e9", " 1.5 ", "\\u2669\\u20ac", "</g>\\n"})
    eval_text ((std::string ("(vo:outputter-dump-string o \"") + text + "\")").c_str ());
  EXPECT_EQ (eval_text ("(equal? (get-output-string port)"
                        " \"<g>caf\\u00e9 1.5 \\u2669\\u20ac</g>\\n\")"),
             "#t");
  // Counts characters: 3 + 4 + 5 + 2 + 5 = 19. Had the UTF-8 bytes been taken for characters, the
  // length would be 24.
  EXPECT_EQ (eval_text ("(string-length (get-output-string port))"), "19");
}

TEST_F (Output_test, outputter_checks_its_arguments)
{
  eval_text ("(define o (vo:make-paper-outputter (open-output-string) '()))");
  struct
  {
    char const *expr, *subr, *pos, *type;
  } const cases[] = {
    {"(vo:make-paper-outputter 1 '())", "vo:make-paper-outputter", "1", "port"},
    {"(vo:make-paper-outputter (open-output-string) 2)", "vo:make-paper-outputter", "2", "list"},
    {"(vo:make-paper-outputter (open-output-string) '() 3)", "vo:make-paper-outputter", "3",
     "procedure"},
    {"(vo:outputter-dump-stencil 4 #f)", "vo:outputter-dump-stencil", "1", "Paper_outputter"},
    {"(vo:outputter-dump-stencil o 5)", "vo:outputter-dump-stencil", "2", "Stencil"},
    {"(vo:outputter-dump-string o 6)", "vo:outputter-dump-string", "2", "string"},
    {"(vo:outputter-output-scheme o '())", "vo:outputter-output-scheme", "2",
     "drawing expression"},
    {"(vo:outputter-output-scheme o '(1 2))", "vo:outputter-output-scheme", "2",
     "drawing expression"},
    {"(vo:outputter-port 7)", "vo:outputter-port", "1", "Paper_outputter"},
    {"(vo:outputter-close 8)", "vo:outputter-close", "1", "Paper_outputter"},
  };
  for (auto const &c : cases)
    {
      std::string const got = eval_text (c.expr);
      EXPECT_TRUE (got.starts_with (std::string ("error wrong-type-arg ") + c.subr + ": "))
        << got;
      // The printed form of the rejected value follows this part of the message and is not
      // compared.
      EXPECT_NE (got.find (std::string ("position ") + c.pos + " (expecting " + c.type + ")"),
                 std::string::npos)
        << got;
    }
}

TEST_F (Output_test, pdf_strings)
{
  // Plain ASCII passes through unchanged. One character beyond it turns the whole string into
  // big-endian UTF-16 after the mark fe ff, so even the a before an accented letter becomes 00 61,
  // and a character above U+FFFF becomes a surrogate pair. Text ends at an embedded NUL. Expected
  // values that contain a zero byte need an explicit length, and the literal is split before the a
  // because the hex escape would otherwise swallow it.
  struct
  {
    std::string in, out;
  } const cases[] = {
    {"abc", "abc"},
    {"", ""},
    {"\xc3\xa9", std::string ("\xfe\xff\x00\xe9", 4)},
    {"a\xc3\xa9", std::string ("\xfe\xff\x00" "a" "\x00\xe9", 6)},
    {"\xe2\x82\xac", "\xfe\xff\x20\xac"},
    {"\xf0\x9d\x84\x9e", "\xfe\xff\xd8\x34\xdd\x1e"},
    {std::string ("ab\0c", 4), "ab"},
  };
  for (auto const &c : cases)
    {
      define ("in", scm_from_utf8_stringn (c.in.data (), c.in.size ()));
      SCM out = scm_c_eval_string ("(vo:encode-string-for-pdf in)");
      size_t n = 0;
      // The result carries one byte per character, so Latin-1 conversion recovers the bytes
      // exactly. The length must come from n, since zero bytes occur inside, and the buffer is the
      // caller's to free.
      char *bytes = scm_to_latin1_stringn (out, &n);
      EXPECT_EQ (std::string (bytes, n), std::string (c.out.data (), c.out.size ()))
        << c.in;
      free (bytes);
    }
  EXPECT_TRUE (eval_text ("(vo:encode-string-for-pdf 'x)")
                 .starts_with ("error wrong-type-arg vo:encode-string-for-pdf"));

  // Bytes that are no UTF-8 cannot reach a Scheme string; natively they
  // warn and come back unchanged.
  bool converted = true;
  std::string log;
  {
    Log_capture capture;
    // The byte c3 announces a continuation byte, which 28 is not. The flag starts out true, so the
    // check below proves that the call cleared it.
    EXPECT_EQ (Book_scm::encode_string_for_pdf ("\xc3\x28", &converted), "\xc3\x28");
    log = capture.text ();
  }
  EXPECT_FALSE (converted);
  EXPECT_TRUE (log.starts_with ("warning: Conversion of string `\xc3\x28' to UTF-16be failed: "))
    << log;
}

TEST_F (Output_test, performances_written_under_their_title)
{
  std::vector<std::pair<std::string, std::string> > files;
  // The callback holds a reference to the local vector, so it must be uninstalled before this test
  // returns.
  VoraEx::options_.midi_callback
    = [&files] (std::string const &name, Buffer<unsigned char> const &b) {
        files.push_back ({name, std::string (b.bytes->begin (), b.bytes->end ())});
      };
  // A control track with its three texts, as its performer makes it.
  Performance *perf = new Performance;
  auto *track = new Audio_control_track_staff;
  auto *column = new Audio_column (Moment (0));
  perf->add_element (track);
  perf->add_element (column);
  perf->audio_staffs_.push_back (track);
  std::string const banner
    = String_convert::pad_to (zem_vorantel_version_string (), 30);
  // The track name given here does not survive into the file: the bytes expected below carry the
  // title Book in its place.
  for (auto const &[type, text] :
       {std::pair {Audio_text::TRACK_NAME, "control track"},
        {Audio_text::TEXT, "creator: "}, {Audio_text::TEXT, banner.c_str ()}})
    {
      auto *item = new Audio_text (type, text);
      perf->add_element (item);
      column->add_audio_item (item);
      track->add_audio_item (item);
    }
  define ("perf", perf->unprotect_self ());
  // Named by the first header whose title is a string.
  EXPECT_EQ (eval_text ("((@@ (vora) performance-title) perf)"), "\"\"");
  perf->push_header (scm_c_eval_string ("(let ((m (make-module))) (module-define! m 'title \"Book\") m)"));
  // A title of 3 is no string, so this header is passed over and the name remains Book.
  perf->push_header (scm_c_eval_string ("(let ((m (make-module))) (module-define! m 'title 3) m)"));
  EXPECT_EQ (eval_text ("((@@ (vora) performance-title) perf)"), "\"Book\"");
  eval_text ("((@@ (vora) write-performances-midis) (list perf) \"a\")");
  // Done before the assertion, whose failure would return early and leave a callback that refers
  // to a dead vector. It also clears the callback for the last write.
  VoraEx::options_ = VoraEx::EngraveOptions ();
  ASSERT_EQ (files.size (), 1u);
  EXPECT_EQ (files[0].first, "a.midi");
  // Each event is a zero delta time, ff, a type, a length and the text: type 3 for the track name,
  // type 1 for text, and 2f with length 0 to end the track. Lengths are written as one byte, which
  // is valid only below 128, so the banner must stay shorter than that.
  std::string const track_data = std::string ("\0\xff\x03\x04", 4) + "Book"
                                 + std::string ("\0\xff\x01\x09", 4) + "creator: "
                                 + std::string ("\0\xff\x01", 3)
                                 + static_cast<char> (banner.size ()) + banner
                                 + std::string ("\0\xff\x2f\0", 4);
  // The header chunk announces 6 bytes: format 1, one track, and 0x0180 = 384 ticks to the quarter
  // note. The 21 literal bytes include the upper three of the track's four length bytes, so the
  // track must stay below 256 bytes; with a banner of 30 characters it has 59.
  EXPECT_EQ (files[0].second, std::string ("MThd\0\0\0\6\0\1\0\1\1\x80MTrk\0\0\0", 21)
                                + static_cast<char> (track_data.size ()) + track_data);
  // Empty callback: nothing delivered, no exception.
  eval_text ("(vo:performance-write perf \"b.midi\" \"\")");
}

} // namespace
