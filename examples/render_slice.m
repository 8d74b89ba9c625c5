function file = render_slice(nets_file, out_dir, task, count)
%RENDER_SLICE  Render one job-array task's share of a set of networks.
%   file = render_slice(nets_file, out_dir)
%   file = render_slice(nets_file, out_dir, task, count)
%
%   For a scheduler's job array (Slurm, PBS, HTCondor): every task of the
%   array runs this same function, and each renders its own slice of the
%   networks, so that count tasks together render every network once.
%   nets_file is a MAT file holding nets, a cell array of networks, each a
%   cell {x, m, b, a, A} as render_many takes. Task k of count renders
%   nets(k:count:end) with quorvane and saves index (those networks'
%   positions in nets), Y and ysum (cell arrays, one cell per network) to
%   out_dir/slice_<k>.mat, whose name it returns. gather_slices puts the
%   slices back together in nets' order.
%
%   Without task and count, they come from Slurm's environment:
%   SLURM_ARRAY_TASK_ID and SLURM_ARRAY_TASK_COUNT, with the array
%   numbered from 1 (sbatch --array=1-COUNT). Elsewhere pass them on the
%   command line, as in a PBS or HTCondor job script:
%     octave --eval "render_slice('nets.mat', 'out', $PBS_ARRAY_INDEX, 8)"
%
%   Every task renders with the same bits as a serial loop over nets, on
%   any machine: quorvane reads nothing but its arguments.
%
%   Example: a Slurm job script for 8 tasks (sbatch --array=1-8 job.sh)
%     #!/bin/sh
%     octave-cli --eval "pkg load quorvane; render_slice('nets.mat', 'out')"
%   and once every task has ended:
%     [Y, ysum] = gather_slices('out', 8);
%
%   See also gather_slices, render_many, quorvane.
if nargin ~= 2 && nargin ~= 4
  stop_with_usage('render_slice', 'file = render_slice(nets_file, out_dir, task, count)');
end
if nargin < 4
  task = str2double(getenv('SLURM_ARRAY_TASK_ID'));
  count = str2double(getenv('SLURM_ARRAY_TASK_COUNT'));
  if isnan(task) || isnan(count)
    error('render_slice:noTask', ['render_slice: no task given, and SLURM_ARRAY_TASK_ID ' ...
          'and SLURM_ARRAY_TASK_COUNT are not set: pass the task and the task count.']);
  end
end
validateattributes(count, {'numeric'}, {'scalar', 'positive', 'integer'}, 'render_slice', 'count', 4);
validateattributes(task, {'numeric'}, {'scalar', 'positive', 'integer', '<=', count}, ...
                   'render_slice', 'task', 3);
loaded = load(nets_file, 'nets');
index = task:count:numel(loaded.nets);
[Y, ysum] = render_many(loaded.nets(index));
% The tasks of an array start together, so another may make the folder
% between the test and the mkdir: only a folder still missing afterwards
% is a failure.
if ~exist(out_dir, 'dir')
  [made, message] = mkdir(out_dir);
  if ~made && ~exist(out_dir, 'dir')
    error('render_slice: cannot make %s: %s', out_dir, message);
  end
end
file = fullfile(out_dir, sprintf('slice_%d.mat', task));
% Written under another name first and then moved, so that a slice file
% that exists is complete.
save('-v7', [file '.part'], 'index', 'Y', 'ysum');
movefile([file '.part'], file);
end

%!error <Invalid call to render_slice> render_slice ("nets.mat")
%!error <task \(argument #3\) must be less than or equal to 2> render_slice ("nets.mat", "out", 3, 2)
%!test
%! ## Without a task, Slurm's variables are needed.
%! unwind_protect
%!   old = getenv ("SLURM_ARRAY_TASK_ID");
%!   unsetenv ("SLURM_ARRAY_TASK_ID");
%!   fail ('render_slice ("nets.mat", "out")', "SLURM_ARRAY_TASK_ID");
%! unwind_protect_cleanup
%!   setenv ("SLURM_ARRAY_TASK_ID", old);
%! end_unwind_protect
