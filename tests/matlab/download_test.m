% Tests of the unpacked MATLAB download before anything is built in it:
% what a user on a platform without a module meets, and the argument hints.
%   Octave:  run_suite('download_test.m', '<download>/quorvane.m')
% with this folder on the path and the download's folder in front of it.
here = fileparts(which('quorvane'));

%% Calling quorvane or quorvane_stream says what is missing and points to the build script
for name = {'quorvane', 'quorvane_stream'}
  try
    feval(name{1}, 1, 0, 1, 1, 0);
    error('%s ran without a module for this platform', name{1});
  catch err
    assert(strcmp(err.identifier, 'quorvane:noModule'), 'identifier "%s": %s', ...
           err.identifier, err.message);
    assert(~isempty(strfind(err.message, [name{1} '.' mexext ' '])) && ...
           ~isempty(strfind(err.message, 'build_quorvane')), ...
           'the message does not name the file and the build script:\n%s', err.message);
  end
end
assert(exist(fullfile(here, 'build_quorvane.m'), 'file') == 2, ...
       'build_quorvane.m is not beside quorvane.m');

%% functionSignatures.json names the arguments and outputs of each help text's call forms
signatures = jsondecode(fileread(fullfile(here, 'functionSignatures.json')));
optional = {'quorvane', {'optional', 'optional'}; 'quorvane_stream', {'optional'}};
for f = 1:size(optional, 1)
  name = optional{f, 1};
  entry = signatures.(name);
  inputs = entry.inputs;
  if isstruct(inputs)
    inputs = num2cell(inputs);
  end
  outputs = entry.outputs;
  if isstruct(outputs)
    outputs = num2cell(outputs);
  end
  names = cellfun(@(a) a.name, inputs, 'UniformOutput', false);
  kinds = cellfun(@(a) a.kind, inputs, 'UniformOutput', false);
  % The longest call form in the help text has every argument.
  forms = regexp(evalc(['help ' name]), ['\[([^]]*)\] = ' name '\(([^)]*)\)'], 'tokens');
  [~, longest] = max(cellfun(@(f) numel(f{2}), forms));
  help_inputs = strtrim(strsplit(forms{longest}{2}, ','));
  help_outputs = strtrim(strsplit(forms{longest}{1}, ','));
  assert(isequal(names(:)', help_inputs), '%s: inputs %s, the help has %s', ...
         name, strjoin(names, ' '), strjoin(help_inputs, ' '));
  assert(isequal(kinds(:)', [repmat({'required'}, 1, 5), optional{f, 2}]), ...
         '%s: kinds %s', name, strjoin(kinds, ' '));
  out_names = cellfun(@(a) a.name, outputs, 'UniformOutput', false);
  assert(isequal(out_names(:)', help_outputs), '%s: outputs %s, the help has %s', ...
         name, strjoin(out_names, ' '), strjoin(help_outputs, ' '));
end
