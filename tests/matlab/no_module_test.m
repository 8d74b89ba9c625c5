% Tests of quorvane.m on its own: a folder holding the help file and no
% compiled module, as on a platform the download has no module for.
%   Octave:  run_suite('no_module_test.m', '<folder>/quorvane.m')
% with this folder on the path and that folder in front of it, and
% QUORVANE_SHIPPED_MODULES set to the shipped modules' names (the build
% takes them from its platform table), separated by spaces.
shipped = strsplit(strtrim(getenv('QUORVANE_SHIPPED_MODULES')), ' ');
assert(~isempty(shipped{1}), 'QUORVANE_SHIPPED_MODULES is not set');
x3 = [1 0 -2; 0 0.5 0; 0 0 0; 0.25 0 1];
m3 = [1; 3; 0];
b3 = [1 0.5; 0.25 -0.5; 2 0];
a3 = [1 -0.25; 2 0.5; -1 0];
A3 = [0.5 -0.5 0.25; 0.5 0.5 0; -0.25 0 0.5];

%% Every call stops with quorvane:noModule, saying what is missing and how to build it
% Each row: outputs asked for, arguments. Whatever the call, the message is
% the same: what the host looked for, what the download has, and where the
% build script is.
here = fileparts(which('quorvane'));
calls = {
  0, {}
  1, {x3, m3, b3, a3, A3}
  2, {x3, m3, b3, a3, A3}
  3, {x3, m3, b3, a3, A3, 1, 2, 3}
};
messages = cell(size(calls, 1), 1);
for c = 1:size(calls, 1)
  try
    quorvane_outputs(calls{c, :});
    error('call %d succeeded without a compiled module', c);
  catch err
    assert(strcmp(err.identifier, 'quorvane:noModule'), ...
           'call %d: identifier "%s": %s', c, err.identifier, err.message);
    messages{c} = err.message;
  end
end
assert(all(strcmp(messages, messages{1})), 'the message depends on the call');
text = messages{1};
named = [{sprintf('mexext is ''%s''', mexext), ['quorvane.' mexext ' '], ...
          'build_quorvane', here}, shipped];
for k = 1:numel(named)
  assert(~isempty(strfind(text, named{k})), ...
         'the message does not name "%s":\n%s', named{k}, text);
end
if exist('OCTAVE_VERSION', 'builtin')
  assert(~isempty(strfind(text, 'pkg install')), ...
         'in Octave the message does not point to the package:\n%s', text);
end

%% help quorvane shows the help text, not the code after it
text = evalc('help quorvane');
shown = {'Run a feedback delay network reverberator over a signal.', ...
         '[Y, ysum] = quorvane(x, m, b, a, A)', ...
         'Input signal must have length(m) channels.', ...
         '"length(m)" in these messages stands for L', 'quorvane.mexmaca64', ...
         'plot((0:numel(h)-1) / fs, h)'};
for k = 1:numel(shown)
  assert(~isempty(strfind(text, shown{k})), 'help quorvane does not show "%s"', shown{k});
end
hidden = {'varargout', 'mfilename', 'sprintf'};
for k = 1:numel(hidden)
  assert(isempty(strfind(text, hidden{k})), 'help quorvane shows "%s"', hidden{k});
end

%% quorvane_stream stops with quorvane:noModule too, naming its own file and the build script
here = fileparts(which('quorvane_stream'));
for nout = [0 3]
  try
    quorvane_outputs(nout, {x3, m3, b3, a3, A3}, 'quorvane_stream');
    error('quorvane_stream succeeded without a compiled module');
  catch err
    assert(strcmp(err.identifier, 'quorvane:noModule'), 'identifier "%s": %s', ...
           err.identifier, err.message);
    named = {['quorvane_stream.' mexext ' '], 'build_quorvane', here};
    for k = 1:numel(named)
      assert(~isempty(strfind(err.message, named{k})), ...
             'the message does not name "%s":\n%s', named{k}, err.message);
    end
  end
end
text = evalc('help quorvane_stream');
assert(~isempty(strfind(text, '[Y, ysum, state] = quorvane_stream(x, m, b, a, A, state)')) && ...
       isempty(strfind(text, 'mfilename')), 'help quorvane_stream shows:\n%s', text);
