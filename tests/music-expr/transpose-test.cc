/*
 * Checks that transposing and compressing music changes what it should and leaves the rest alone.
 * The table drives the Scheme primitives on notes, containers and key alists, including arguments
 * they must refuse. The second test calls make_transposable and transpose on a C++ stream event,
 * because its pitch starts out in the immutable list.
 */
#include "music-expr-test.hh"

#include "music.hh"
#include "scheme-test.hh"
#include "stream-event.hh"

namespace
{
using Transpose_test = Music_expr;

TEST_F (Transpose_test, transposition_and_compression)
{
  // Only the value #t blocks transposition, so untransposable 1 still moves c' to d'. A tonic is
  // brought back to the octave without marks: c three octaves up becomes plain d. In key alists b
  // raised a whole tone becomes c sharp, (6 . 0) to (0 . 1/2), and a key with an octave carries
  // over, (0 . 6) to (1 . 0). A malformed pitch-alist in music is logged and kept whole, but the
  // same fault passed directly to vo:transpose-key-alist throws.
  Scheme_case const cases[] = {
    {"(let ((n (note (pitch 0 0) (dur 2) 'untransposable #t)))"
     " (vo:music-transpose (make-music 'SequentialMusic 'elements (list n))"
     "                     (pitch 0 1))"
     " (vo:music-property n 'pitch))",
     "#<Pitch c' >"},
    {"(let ((n (note (pitch 0 0) (dur 2) 'untransposable 1)))"
     " (vo:music-transpose n (pitch 0 1)) (vo:music-property n 'pitch))",
     "#<Pitch d' >"},
    {"(let* ((a (make-music 'FingeringEvent 'pitch (pitch 0 0)))"
     "        (n (note (pitch 0 0) (dur 2) 'articulations (list a)))"
     "        (w (make-music 'TimeScaledMusic 'element n 'tonic (pitch 2 0))))"
     " (vo:music-transpose w (pitch 0 1))"
     " (list (vo:music-property n 'pitch) (vo:music-property a 'pitch)"
     "       (vo:music-property w 'tonic)))",
     "(#<Pitch d' > #<Pitch d' > #<Pitch d >)"},
    // The immutable alist is never transposed.
    {"(let ((m (vo:make-music `((pitch . ,(pitch 0 0))))))"
     " (vo:music-transpose m (pitch 0 1)) (vo:music-property m 'pitch))",
     "#<Pitch c' >"},
    {"(let ((m (make-music 'Music 'pitch-alist '((0 . 0) (6 . -1/2)))))"
     " (vo:music-transpose m (pitch 0 1)) (vo:music-property m 'pitch-alist))",
     "((1 . 0) (0 . 0))"},
    {"(let ((m (make-music 'Music 'pitch-alist '((0 . 0) 5))))"
     " (vo:music-transpose m (pitch 0 1)) (vo:music-property m 'pitch-alist))",
     "((0 . 0) 5)",
     "programming error: malformed pitch-alist, left as it is\n"
     "continuing, cross fingers\n"},
    {"(vo:transpose-key-alist '() (pitch 0 1))", "()"},
    {"(vo:transpose-key-alist '((x . 1/2) (1 . 0)) (pitch 0 1))", "((2 . 0))"},
    {"(vo:transpose-key-alist '((6 . 0) ((0 . 6) . 0)) (pitch 0 1))",
     "((0 . 1/2) ((1 . 0) . 1/2))"},
    {"(vo:transpose-key-alist '((0 . 0) 3) (pitch 0 1))",
     "error wrong-type-arg vo:transpose-key-alist: Wrong type argument in"
     " position 1 (expecting pair): 3"},
    {"(vo:transpose-key-alist '(((0.5 . 1) . 0)) (pitch 0 1))",
     "error wrong-type-arg vo:transpose-key-alist: Wrong type argument in"
     " position 1 (expecting integer): 0.5"},
    {"(vo:transpose-key-alist '((0 . 0)) 'x)",
     "error wrong-type-arg vo:transpose-key-alist: Wrong type argument in"
     " position 2 (expecting Pitch): x"},
    // Compression leaves the length property and articulations alone.
    {"(let ((s (make-music 'SequentialMusic 'elements"
     "          (list (note (pitch 0 0) (dur 2)) (timed 1/2)))))"
     " (vo:music-compress s 2/3) (len s))",
     "(2/3 . 0)"},
    {"(let ((n (note (pitch 0 0) (dur 2))))"
     " (vo:music-compress n '(1 . 2)) (vo:music-compress n (mom 1/2)) (len n))",
     "(1/16 . 0)"},
    {"(let ((n (note (pitch 0 0) (dur 2))))"
     " (vo:music-duration-compress n (mom 1/2 1/4)) (len n))",
     "(1/8 . 0)"},
    {"(vo:music-compress (note (pitch 0 0) (dur 2)) -1)",
     "error wrong-type-arg vo_music_compress: Wrong type argument in position 2"
     " (expecting non-negative rational, fraction, or moment): -1"},
    {"(vo:music-compress (note (pitch 0 0) (dur 2)) 0.5)",
     "error wrong-type-arg vo_music_compress: Wrong type argument in position 2"
     " (expecting non-negative rational, fraction, or moment): 0.5"},
  };
  // The compression rows follow from which parts scale. By 2/3 the note shrinks from 1/4 to 1/6
  // while the timed 1/2 stays, giving 2/3 in total. Factors accumulate, so two halvings take 1/4
  // to 1/16. In (mom 1/2 1/4) only the main part counts, giving 1/8.
  check_gc_cases (cases);
}

TEST_F (Transpose_test, make_transposable_copies_pitches_once)
{
  SCM ev = eval_string ("(vo:make-stream-event '(note-event)"
                        " `((pitch . ,(pitch 0 0)) (duration . ,(dur 2))))");
  Stream_event *e = unsmob<Stream_event> (ev);
  ASSERT_TRUE (e);
  e->make_transposable ();
  // The repeated call must find the pitch already copied and add no second entry.
  e->make_transposable ();
  SCM mut = e->get_property_alist (true);
  // A fatal check, because SCM_CAAR below needs a pair. The single entry also shows that the
  // duration was not copied.
  ASSERT_EQ (scm_ilength (mut), 1);
  EXPECT_TRUE (scm_is_eq (SCM_CAAR (mut), scm_from_utf8_symbol ("pitch")));
  e->transpose (*unsmob<Pitch> (eval_string ("(pitch 0 1)")));
  // The mutable entry hides the immutable one, so the lookup sees the transposed copy.
  EXPECT_EQ (vo_scm_write_string (get_property (e, "pitch")), "#<Pitch d' >");
  scm_remember_upto_here_1 (ev);
}
} // namespace
