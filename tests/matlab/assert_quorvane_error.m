function assert_quorvane_error(nout, args, message)
%ASSERT_QUORVANE_ERROR  Fail unless the call ends with exactly MESSAGE.
%   MATLAB reports a MEX function's error text as it stands; Octave puts
%   the function's name in front.
if exist('OCTAVE_VERSION', 'builtin')
  message = ['quorvane: ' message];
end
try
  quorvane_outputs(nout, args);
catch err
  assert(strcmp(err.message, message), ...
         'error "%s", expected "%s"', err.message, message);
  return
end
error('the call succeeded, expected the error "%s"', message);
end
