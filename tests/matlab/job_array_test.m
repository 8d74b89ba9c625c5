% A job array rendering its slices of a set of networks: three tasks,
% started at once by run_job_array.sh standing in for the scheduler, each
% running render_slice with Slurm's variables; gather_slices puts their
% outputs back together, held bit for bit to the reference loop and to
% quorvane called in turn.
%   Octave:  run_suite('job_array_test.m')
% in a folder it may write job-array/ into, with the quorvane package
% loaded and this folder on the path;
% QUORVANE_JOB_ARRAY_RUNNER names run_job_array.sh.
count = 3;
work = fullfile(pwd, 'job-array');
confirm_recursive_rmdir(false);
if exist(work, 'dir')
  rmdir(work, 's');
end
mkdir(work);
nets_file = fullfile(work, 'nets.mat');
out_dir = fullfile(work, 'out');
% Seven networks: small ones of several shapes and two designed ones, so
% that the tasks' slices differ in length (3, 2 and 2 networks).
shapes = [1 40 1 1 0; 2 30 2 3 5; 3 40 3 2 4; 8 60 2 2 9; 0 20 1 1 0];
rand('state', 13);
nets = [cell(1, size(shapes, 1)), designed_networks(2, 3000)];
for c = 1:size(shapes, 1)
  L = shapes(c, 1); N = shapes(c, 2); Nb = shapes(c, 3); Na = shapes(c, 4);
  nets{c} = {2 * rand(N, L) - 1, floor(rand(1, L) * (shapes(c, 5) + 1)), ...
             2 * rand(L, Nb) - 1, [1 + rand(L, 1), 0.4 * rand(L, Na - 1) - 0.2], ...
             (2 * rand(L) - 1) / max(L, 1)};
end
save('-v7', nets_file, 'nets');
task_code = sprintf('pkg load quorvane; render_slice(''%s'', ''%s'')', nets_file, out_dir);
[status, output] = system(sprintf('"%s" "%s" %d "%s"', getenv('QUORVANE_JOB_ARRAY_RUNNER'), ...
                                  fullfile(OCTAVE_HOME, 'bin', 'octave-cli'), count, task_code));

%% Every task wrote its slice
assert(status == 0, 'the job array failed: %s', output);
for task = 1:count
  slice = load(fullfile(out_dir, sprintf('slice_%d.mat', task)));
  assert(isequal(slice.index, task:count:numel(nets)), 'task %d rendered %s', task, mat2str(slice.index));
end

%% The gathered slices give the reference loop's and the serial bits
[Y, ysum] = gather_slices(out_dir, count);
assert(isequal(size(Y), size(nets)) && isequal(size(ysum), size(nets)));
for k = 1:numel(nets)
  [expected_Y, expected_ysum] = reference_fdn(nets{k}{:});
  assert_same_bits(Y{k}, expected_Y, sprintf('network %d Y', k));
  assert_same_bits(ysum{k}, expected_ysum, sprintf('network %d ysum', k));
  assert_same_bits(Y{k}, quorvane(nets{k}{:}), sprintf('network %d Y, serial', k));
end
