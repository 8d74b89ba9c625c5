function assert_quorvane_error(nout, args, message, name)
%ASSERT_QUORVANE_ERROR  Fail unless the call ends with exactly MESSAGE.
%   MATLAB reports a MEX function's error text as it stands; Octave puts
%   the function's name in front. assert_quorvane_error(nout, args,
%   message, name) calls the function NAME instead of quorvane.
if nargin < 4
  name = 'quorvane';
end
if exist('OCTAVE_VERSION', 'builtin')
  message = [name ': ' message];
end
try
  quorvane_outputs(nout, args, name);
catch err
  assert(strcmp(err.message, message), ...
         'error "%s", expected "%s"', err.message, message);
  return
end
error('the call succeeded, expected the error "%s"', message);
end
