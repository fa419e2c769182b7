#ifndef SCM_INIT_HH
#define SCM_INIT_HH

// Start-up registries.  Static initialisers only queue; the boot of the
// system's module runs the queues.

// One node of the queue of smob type initialisers: constructing it pushes
// it onto the head, so the type queued last is registered first.
class Scm_init
{
public:
  explicit Scm_init (void (*fun) ());
  Scm_init (Scm_init const &) = delete;
  Scm_init &operator= (Scm_init const &) = delete;

  // Runs every queued initialiser from the head of the queue.
  static void init ();

private:
  void (*fun_) ();
  Scm_init const *next_;
  static Scm_init const *list_;
};

// Start-up functions, run at module boot from the last registered to the
// first.
void add_scm_init_func (void (*fun) ());
void run_scm_init_funcs ();

// Global constructors, run after the boot from the first registered to the
// last, those registered meanwhile included.
void add_constructor (void (*fun) ());
void call_constructors ();

// Queues FUN with add_scm_init_func from a static initialiser.
struct Scm_init_func_adder
{
  explicit Scm_init_func_adder (void (*fun) ()) { add_scm_init_func (fun); }
};

// Queues FUN with add_constructor from a static initialiser.
struct Global_ctor_adder
{
  explicit Global_ctor_adder (void (*fun) ()) { add_constructor (fun); }
};

#endif // SCM_INIT_HH
